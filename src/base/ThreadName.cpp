#include "base/ThreadName.h"

#include <pthread.h>

namespace zelvo {

void nameThisThread(const char* name)
{
    (void)pthread_setname_np(pthread_self(), name); // a name too long is only left off
}

} // namespace zelvo
