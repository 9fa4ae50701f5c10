#include "webimport/CWebBrowser2.h"
