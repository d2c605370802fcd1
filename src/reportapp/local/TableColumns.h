#pragma once

#include <vector>

namespace vantrel::reportapp::local {

// How the columns of an exported table share a page, one rule for every paged format: a
// table whose columns claim more than a portrait line, each claiming at most `cap`, turns
// the page; then narrow columns keep their natural width and the wide ones share what is
// left evenly. Widths are in whatever unit the caller measures in.
struct TableColumns {
    bool landscape = false;
    std::vector<double> widths;

    static TableColumns fit(const std::vector<double>& natural, double portraitWidth,
                            double landscapeWidth, double cap);
};

} // namespace vantrel::reportapp::local
