// RunStats: the names of the ways a run ends, as reports write them.
#include "run/RunStats.h"

const char* RunEndReasonName(RunEndReason reason) {
    switch (reason) {
        case RunEndReason::Clock: return "clock";
        case RunEndReason::Busted: return "busted";
        case RunEndReason::Finish: return "finish";
        case RunEndReason::Crash: return "crash";
        case RunEndReason::None: break;
    }
    return "none";
}
