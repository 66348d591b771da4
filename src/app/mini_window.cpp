/*
 * Entering and leaving the mini window do nothing here.
 */
#include "app/app.hpp"

namespace velmo {

void App::EnterMiniWindow() {}
void App::ExitMiniWindow() {}

}  // namespace velmo
