#pragma once
#include <string>

// Shows one notification on the desktop through the freedesktop notification service on the session
// bus. Without a session bus (a console, a test machine, a headless run) the notification becomes a
// log line, so nothing is lost and nothing fails.
class DesktopNotifier {
  public:
    virtual ~DesktopNotifier() = default;
    // True when the desktop took it, false when it went to the log.
    virtual bool Show(const std::string& title, const std::string& body) = 0;

    // The D-Bus one.
    static DesktopNotifier& System();
};
