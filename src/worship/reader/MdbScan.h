#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace carrivane::mdb {

enum class ScanStatus { Ok, Missing, NotAccess, NoTable, Damaged, Truncated };

struct ScanResult {
    ScanStatus status = ScanStatus::Ok;
    std::string detail;
    std::size_t rows = 0;
};

using RowFn = std::function<void(const std::vector<std::string_view> &values)>;

// Reads every row of one table of an Access file in table order, handing over the values of
// the named columns as UTF-8 text (NULL and "" both arrive empty). A file that yields fewer
// rows than its table declares is reported as truncated, after the rows that could be read.
ScanResult scanTable(const std::string &file, const std::string &table, const std::vector<std::string> &columns,
                     const RowFn &onRow);

} // namespace carrivane::mdb
