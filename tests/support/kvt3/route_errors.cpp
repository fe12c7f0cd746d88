// Every kvt3 test program sends the errors logic meets to kvt3's handler,
// as kvt3's main does, so a test reads the handler's boxes and writes.
#include <kvt3/base/errors.h>

namespace {
[[maybe_unused]] const bool routed = (rt::setErrorHandler(&kvt3::systemError), true);
}
