#pragma once

#include <string>
#include <vector>

namespace velmo::gtk {

// The script injected at document start, before the page's own script: it
// publishes `window.velmo.App.<Method>(...args)` for each bound method, each
// returning a promise that resolves with the decoded result or rejects with
// the error text as a plain string.
std::string bridgeScript(const std::vector<std::string>& methodNames);

}  // namespace velmo::gtk
