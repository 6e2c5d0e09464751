#include "app/tools/uPublic.h"
