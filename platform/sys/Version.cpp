#include "platform/sys/Version.h"
