#pragma once
// The kit lives in tests/kit/ now; this forwards includes written before the move.
#include <CoreFixture.h>
