// Tracked: instance ids and life tokens for handles.
#include "platform/handle.h"

namespace engine {

namespace {
// Ids count up across every scene of the process and are never reused, so
// an id seen in a log or a test always names one thing.
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

Tracked::Tracked() : life_(std::make_shared<detail::Life>()), instanceId_(NextInstanceId()) {}

}  // namespace engine
