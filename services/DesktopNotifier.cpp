/*
 * Shows a notification by calling the desktop's notification service over D-Bus and waiting for
 * its reply. The first Show opens a private session bus connection, which later calls reuse; when
 * there is no connection, the message cannot be built or no good reply comes, the text goes to the
 * log and Show returns false. The connection and the flag that it was tried live in the one
 * notifier that System returns, and they are used without a lock.
 */
#include "services/DesktopNotifier.h"

#include <dbus/dbus.h>

#include <cstdint>

#include "engine/core/Log.h"

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kAppName = "Lanehold";
// Long enough for a player coming back to the desk to see it; the desktop may keep it longer.
constexpr std::int32_t kExpireMs = 15000;
// Show blocks its caller for up to this long when the service does not answer.
constexpr int kReplyTimeoutMs = 2000;

class DBusNotifier final : public DesktopNotifier {
  public:
    // libdbus wants a private connection closed before its last reference is dropped.
    ~DBusNotifier() override {
        if (connection_ == nullptr) return;
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }

    bool Show(const std::string& title, const std::string& body) override {
        if (!Connect()) {
            engine::Log::Info("notification (no desktop session): " + title + " - " + body);
            return false;
        }
        // kService serves twice, as the bus name and as the interface name.
        DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
        if (call == nullptr) return Fallback(title, body, "out of memory");
        // libdbus takes the address of each value, so the strings need pointer variables of their
        // own. The arguments must be appended in the order Notify declares them.
        const char* app = kAppName;
        const dbus_uint32_t replaces = 0;
        const char* icon = "";
        const char* summary = title.c_str();
        const char* text = body.c_str();
        const dbus_int32_t expire = kExpireMs;
        DBusMessageIter args;
        DBusMessageIter actions;
        DBusMessageIter hints;
        dbus_message_iter_init_append(call, &args);
        bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
        // The two arrays stay empty but must still be opened and closed, or the call's signature
        // would not match. After a failed append, `built` stops all later ones.
        built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
                dbus_message_iter_close_container(&args, &actions);
        built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
                dbus_message_iter_close_container(&args, &hints);
        built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
        if (!built) {
            dbus_message_unref(call);
            return Fallback(title, body, "out of memory");
        }
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(connection_, call, kReplyTimeoutMs, &error);
        dbus_message_unref(call);
        if (reply == nullptr) {
            // Copied before dbus_error_free releases the message it comes from.
            const std::string why = dbus_error_is_set(&error) ? error.message : "no answer";
            dbus_error_free(&error);
            return Fallback(title, body, why);
        }
        dbus_message_unref(reply);
        return true;
    }

  private:
    // Connects at most once: after a failed attempt tried_ keeps later calls from trying again,
    // and a connection that has dropped is reported as unusable, not reopened.
    bool Connect() {
        if (connection_ != nullptr) return dbus_connection_get_is_connected(connection_);
        if (tried_) return false;
        tried_ = true;
        DBusError error;
        dbus_error_init(&error);
        // Private, so that closing it in the destructor cannot cut off other users of a shared bus
        // connection.
        connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        if (connection_ == nullptr) {
            engine::Log::Info(std::string("notifications go to the log: no session bus (") +
                              (dbus_error_is_set(&error) ? error.message : "unknown") + ")");
            dbus_error_free(&error);
            return false;
        }
        // The game decides when it ends; a bus that goes away must not end the process.
        dbus_connection_set_exit_on_disconnect(connection_, false);
        return true;
    }

    // Returns false in every case, so that Show can log and report failure in one statement.
    static bool Fallback(const std::string& title, const std::string& body, const std::string& why) {
        engine::Log::Info("notification (" + why + "): " + title + " - " + body);
        return false;
    }

    DBusConnection* connection_ = nullptr;
    bool tried_ = false;
};

}  // namespace

DesktopNotifier& DesktopNotifier::System() {
    static DBusNotifier notifier;
    return notifier;
}
