/*
 * Picks the orientation from the capped widths, then shares out the line from the narrowest column
 * to the widest, so what a narrow one leaves goes to those after it.
 */
#include "reportapp/local/TableColumns.h"

#include <algorithm>
#include <numeric>

namespace vantrel::reportapp::local {

TableColumns TableColumns::fit(const std::vector<double>& natural, double portraitWidth,
                               double landscapeWidth, double cap) {
    TableColumns table;
    double claim = 0.0;
    for (double width : natural)
        claim += std::min(width, cap);
    table.landscape = claim > portraitWidth;

    std::vector<std::size_t> order(natural.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
    table.widths.resize(natural.size());
    double left = table.landscape ? landscapeWidth : portraitWidth;
    // Widths 300, 50 and 400 on a line of 500: the 50 fits its share of 166.7, and the other two
    // get 225 each.
    for (std::size_t n = 0; n < order.size(); ++n) {
        const double share = left / static_cast<double>(order.size() - n);
        table.widths[order[n]] = std::min(natural[order[n]], share);
        left -= table.widths[order[n]];
    }
    return table;
}

} // namespace vantrel::reportapp::local
