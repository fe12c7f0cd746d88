#pragma once
// The run time's GBK typing limit, under the name the windows use.
#include <rt/gbk_limit.h>

namespace kvt {
using rt::GbkLimitValidator;
using rt::limitGbk;
} // namespace kvt
