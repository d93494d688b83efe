/*
 * Turns the pages of an illustrated help popup. Opening it sets the page index to 0 and draws that
 * page; the two arrow handlers move the index by one and draw again. Both handlers test the bound
 * before they change the index, so it stays between 0 and kPageCount - 1, the range ShowPage needs
 * for its texts and pictures.
 */
#include "shell/main/HowToPlayPop.h"

#include <string>

#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "shell/main/OptionLayout.h"
#include "shell/ui/UIHooks.h"

namespace {

// EtcPopupText: the popup's title, the first page's text, the first page's heading.
constexpr int kTitleText = 6;
// Page n reads entry 7 + n, so the seven pages use entries 7 to 13 in page order.
constexpr int kFirstPageText = 7;
// Headings run in step with the texts: 96 + n, up to 102 for the last page.
constexpr int kFirstPageHeading = 96;

}  // namespace

using OptionLayout::SetText;

void HowToPlayPop::Awake() {
    PopupControl::Awake();
    BindButton("OnBtnPrev", [this] { OnBtnPrev(); });
    BindButton("OnBtnNext", [this] { OnBtnNext(); });
}

void HowToPlayPop::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(std::move(data));
    m_nPage = 0;
    SetText(Owner(), "m_tTitle", TextData::Instance().EtcPopupText(kTitleText));
    ShowPage();
    BringIn();
}

void HowToPlayPop::ShowPage() {
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    const int page = static_cast<int>(m_nPage);
    SetText(root, "m_tPageTitle", texts.EtcPopupText(kFirstPageHeading + page));
    SetText(root, "m_tPageText", texts.EtcPopupText(kFirstPageText + page));
    // The index counts from 0 and the label from 1, so index 2 gives the numbers 3 and 7.
    SetText(root, "m_tPageNum",
            TextData::Format(TextData::StatInfoText[12], page + 1, static_cast<int>(kPageCount)));
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (engine::Node* picture = root.FindDeep("Page" + std::to_string(i)))
            picture->SetActive(i == m_nPage);
    if (engine::Node* prev = root.FindDeep("OnBtnPrev")) prev->SetActive(m_nPage > 0);
    if (engine::Node* next = root.FindDeep("OnBtnNext")) next->SetActive(m_nPage + 1 < kPageCount);
}

void HowToPlayPop::OnBtnPrev() {
    if (m_nPage == 0) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    --m_nPage;
    UIHooks::Instance().PlaySound(eSound::Stage_pagemove);
    ShowPage();
}

void HowToPlayPop::OnBtnNext() {
    if (m_nPage + 1 >= kPageCount) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    ++m_nPage;
    UIHooks::Instance().PlaySound(eSound::Stage_pagemove);
    ShowPage();
}
