#include "batch/AskedPrompts.h"

#include <algorithm>
#include <numeric>

namespace vantrel::batch {
namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The number of single-character edits that turn one text into the other, letter case aside.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

void AskedPrompts::noteReport(const std::vector<std::string>& names) {
    std::lock_guard lock(m_mutex);
    m_names.insert(names.begin(), names.end());
    ++m_reports;
}

std::size_t AskedPrompts::reportCount() const {
    std::lock_guard lock(m_mutex);
    return m_reports;
}

bool AskedPrompts::asks(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_names.count(name) > 0;
}

std::string AskedPrompts::closestTo(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    // A third of the name, and at least two edits: a lost colon or a swapped pair of letters.
    const std::size_t nearEnough = std::max<std::size_t>(2, name.size() / 3);
    std::string closest;
    std::size_t best = nearEnough + 1;
    for (const std::string& asked : m_names) {
        const std::size_t distance = editDistance(name, asked);
        if (distance < best) {
            best = distance;
            closest = asked;
        }
    }
    return closest;
}

} // namespace vantrel::batch
