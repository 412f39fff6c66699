#include "platform/backend/headless/headless_host.h"
