#pragma once
// The screens' side of the cloud backup, recorded: what the player would see, in order.
#include <functional>
#include <string>
#include <vector>

#include "services/PlatformPlugInAndroid.h"

namespace lhtest {

class FakeUi final : public PlatformPlugInAndroid::CloudUi {
  public:
    std::vector<std::string> events;
    // The notices' close actions, in the order the notices were shown.
    std::vector<std::function<void()>> closers;
    bool loading = false;

    void ShowLoading(bool show) override {
        loading = show;
        events.push_back(show ? "loading on" : "loading off");
    }
    void ShowNotice(const std::string& title, const std::string& body,
                    std::function<void()> closed) override {
        events.push_back("notice " + title + " / " + body);
        closers.push_back(std::move(closed));
    }
    void RefreshOptions() override { events.push_back("options"); }
    void RestartGame() override { events.push_back("restart"); }
    std::string ExText(int entry) override { return "Ex" + std::to_string(entry); }
    std::string OptionText(int entry) override { return "Opt" + std::to_string(entry); }
};

}  // namespace lhtest
