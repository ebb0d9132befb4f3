#include "HeroineTestSupport.h"
