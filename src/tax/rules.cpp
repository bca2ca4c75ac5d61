#include "tax/rules.h"
