// The state the test screen keeps between calls: which keys are held.
#pragma once

namespace plat::testing {

void reset_screen_state();

}  // namespace plat::testing
