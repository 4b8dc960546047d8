// The table of recent full evaluations.
#include "eval/evalcache.h"

EvalCache evalCache;
