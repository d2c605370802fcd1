/*
 * Turns burst text into a Burst and, as a separate later step, into the checked list of values to
 * run. parseBurst cuts the text in two and burstOf stores either a file path or a list, without
 * looking at single values. The file is opened and the values are checked only in burstValues, so
 * a Burst that parsed well can still fail there.
 */
#include "batch/Bursting.h"

#include "env/TextLines.h"
#include "log/ShownText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace vantrel::batch {
namespace {

// Empty pieces are kept, so "A,,B" gives three values and burstValues can reject the empty one.
// There is no way to escape a comma.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        values.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

std::vector<std::string> valuesOfFile(const std::string& path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    std::error_code error;
    // Checked before opening, because some platforms open a folder as a stream without an error.
    // With the error code a missing path doesn't throw here and reaches the is_open check.
    if (std::filesystem::is_directory(file, error))
        throw JobSpecError("Cannot read the burst values from \"" + path + "\": it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        throw JobSpecError("Cannot read the burst values from \"" + path +
                           "\": it does not exist or cannot be read");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> values = env::splitLines(text);
    // A UTF-8 byte order mark would become part of the first value. It goes before the blank lines
    // do, so a first line holding only the mark is dropped too.
    if (!values.empty() && values.front().rfind("\xEF\xBB\xBF", 0) == 0)
        values.front().erase(0, 3);
    // Blank lines, such as one at the end, hold no value.
    values.erase(std::remove(values.begin(), values.end(), std::string()), values.end());
    return values;
}

} // namespace

Burst burstOf(const std::string& prompt, const std::string& values) {
    if (prompt.empty())
        throw JobSpecError("The burst has no prompt name");
    if (values.empty() || values == "@")
        throw JobSpecError("The burst of the prompt " + log::quotedText(prompt) +
                           " has no values: give NAME=V1,V2,... or NAME=@FILE");
    Burst burst;
    burst.prompt = prompt;
    // Only one of valuesFile and values is filled; the later functions choose by whether
    // valuesFile is empty.
    if (values.front() == '@')
        burst.valuesFile = values.substr(1);
    else
        burst.values = splitAtCommas(values);
    return burst;
}

Burst parseBurst(const std::string& text) {
    // The first "=" divides, so "Region=A=B" gives the prompt "Region" and the value "A=B".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw JobSpecError(log::quotedText(text) +
                           " is not NAME=V1,V2,... or NAME=@FILE: it has no \"=\"");
    return burstOf(text.substr(0, equals), text.substr(equals + 1));
}

std::string burstValuesText(const Burst& burst) {
    if (!burst.valuesFile.empty())
        return "@" + burst.valuesFile;
    std::string text;
    for (const std::string& value : burst.values)
        text += (text.empty() ? "" : ",") + value;
    return text;
}

std::vector<std::string> burstValues(const Burst& burst) {
    const std::vector<std::string> values =
        burst.valuesFile.empty() ? burst.values : valuesOfFile(burst.valuesFile);
    const std::string where = "The burst of the prompt " + log::quotedText(burst.prompt);
    if (values.empty())
        throw JobSpecError(where + " has no values");
    std::set<std::string> seen;
    // Values are compared exactly, so the list "A, A" passes as "A" and " A".
    for (const std::string& value : values) {
        if (value.empty())
            throw JobSpecError(where + " has an empty value");
        if (log::holdsControl(value))
            throw JobSpecError(where + " has the value " + log::quotedText(value) +
                               ", which holds a control character");
        if (!seen.insert(value).second)
            throw JobSpecError(where + " has the value " + log::quotedText(value) + " twice");
    }
    return values;
}

} // namespace vantrel::batch
