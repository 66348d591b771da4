#pragma once

#include <webkit2/webkit2.h>

namespace velmo {
class App;
}

namespace velmo::gtk {

// The page is served from memory under this origin, as the site root.
inline constexpr const char* kAppScheme = "app";
inline constexpr const char* kAppOrigin = "app://velmo";
inline constexpr const char* kStartUri = "app://velmo/";

// Registers the scheme on the context: answers requests from the embedded
// page files, and imported pictures' addresses from `app`'s media folder,
// each with its MIME type and the page's security policy.
void registerAppScheme(WebKitWebContext* context, App& app);

// True when `uri` lies in the app's own origin.
bool isAppUri(const char* uri);

}  // namespace velmo::gtk
