#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/SavedGames.h"

// The platform plug-in's commands: signing in and out of the game service, and the cloud backup over
// its saved-games store (here the local one of SavedGames). The platform layer calls request(cmd,
// param, del) and gets its answer through `del(ok, text)`.
//
// The plug-in does not know the player's record: the layer that does registers a CloudGameData, which
// builds the record's JSON text and applies a restored one; the screens' side (the loading indicator,
// the notices, bringing the options in again, the restart) goes through a CloudUi, which is the game's
// popups and overlay unless a test replaces it.
class PlatformPlugInAndroid {
  public:
    enum class PlatformAction {
        LogIn = 1,
        LogOut = 2,
        GuestLogin = 3,
        SaveGameData = 6,
        LoadGameData = 7,
        CheckSaveDate = 8,
    };
    using Delegate = std::function<void(bool ok, const std::string& text)>;

    class CloudGameData {
      public:
        virtual ~CloudGameData() = default;
        // The record's JSON text, dated today (the record also takes today as its backup date).
        virtual std::string BuildJson() = 0;
        // Checks the whole restored text and stores it in one step; throws std::exception whose message
        // says what is wrong, having changed nothing.
        virtual void ApplyJson(const std::string& json) = 0;
        // The backup date to remember and show ("yyyy-MM-dd").
        virtual void SetSaveCloudDate(const std::string& date) = 0;
    };

    class CloudUi {
      public:
        virtual ~CloudUi() = default;
        virtual void ShowLoading(bool show) = 0;
        // A NOTICE popup with the common OK label; `closed` runs when it is closed.
        virtual void ShowNotice(const std::string& title, const std::string& body,
                                std::function<void()> closed) = 0;
        // Brings the options screen in again when it is the current screen (it then shows the date).
        virtual void RefreshOptions() = 0;
        virtual void RestartGame() = 0;
        // The text of an entry of a text table of the game (ExText, OptionText) by its absolute index.
        virtual std::string ExText(int entry) = 0;
        virtual std::string OptionText(int entry) = 0;
    };

    static PlatformPlugInAndroid& Instance();
    static void ResetForTests();

    PlatformPlugInAndroid();

    void SetGameData(std::shared_ptr<CloudGameData> data) { m_pData = std::move(data); }
    void SetUi(std::shared_ptr<CloudUi> ui) { m_pUi = std::move(ui); }
    // The store of saved games; the local one under the data folder unless set.
    void SetSavedGames(std::shared_ptr<SavedGames> store) { m_pStore = std::move(store); }
    SavedGames& savedGames();
    // Whether the device can reach the service. The local store is always reachable; tests and a real
    // service replace this.
    void SetConnectionCheck(std::function<bool()> check) { m_Connected = std::move(check); }

    void request(PlatformAction cmd, const std::string& param, Delegate del);
    bool isAuthorized() const;

    // The network notice: title extra text 4, body extra text 5.
    void ShowNetworkNotice();

  private:
    // Signed in, or signed in now when there is a connection; the network notice otherwise.
    bool EnsureSignedIn();
    // The saved game, opened with the loading indicator up; nothing (the notice shown, `del` answered)
    // when there is no record, no sign-in or the store fails. `replacing`: a backup, which sets a
    // damaged saved game aside instead of failing on it.
    std::optional<SavedGames::Snapshot> OpenSavedGame(const char* what, bool replacing, const Delegate& del);
    void SaveGameData(const Delegate& del);
    void LoadGameData(const Delegate& del);
    void CheckSaveDate(const Delegate& del);
    CloudUi& ui();

    std::shared_ptr<CloudGameData> m_pData;
    std::shared_ptr<CloudUi> m_pUi;
    std::shared_ptr<SavedGames> m_pStore;
    std::function<bool()> m_Connected;
};
