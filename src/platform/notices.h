// The messages Qt itself writes on standard error.
#pragma once

namespace kiv {

// Headless, the platform's notices that it has no stand-in for a window or
// desktop service (size hints, opacity, masks, opening documents …) are
// dropped, so a run prints only what the program shows; every other message
// goes on unchanged. Called once at start-up, before the application is made.
void DropHeadlessNotices();

}  // namespace kiv
