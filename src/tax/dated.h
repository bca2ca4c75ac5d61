#pragma once
// Rules by date: a table of rows, oldest first, each with the first salary
// month it applies to (`fromYear`, `fromMonth`).

#include <span>

namespace tax {

// The newest row whose first month is not after the month (1 to 12); months
// before the first row take the first.
template <typename Row>
const Row &inForce(std::span<const Row> rows, int year, int month)
{
    const Row *found = &rows.front();
    for (const Row &r : rows)
        if (year > r.fromYear || (year == r.fromYear && month >= r.fromMonth))
            found = &r;
    return *found;
}

} // namespace tax
