/*
 * Looks up the popup's buttons and texts once in Awake, then fills them from the popup's record
 * whenever initPopUp runs. The record's type picks the visible buttons, and its texts are written
 * before BringIn is called. Parts the layout lacks are skipped.
 */
#include "shell/ui/NormalPopControl.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "shell/ui/PopupData.h"

namespace {

engine::Text* TextIn(engine::Node* node) {
    return node ? node->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetActive(const engine::NodeHandle& handle, bool active) {
    if (engine::Node* node = handle.Get()) node->SetActive(active);
}

}  // namespace

void NormalPopControl::Awake() {
    PopupControl::Awake();
    engine::Node& root = Owner();
    btn_OK = engine::NodeHandle(root.FindDeep("btn_OK"));
    btn_Yes = engine::NodeHandle(root.FindDeep("btn_Yes"));
    btn_No = engine::NodeHandle(root.FindDeep("btn_No"));
    btn_Cancel = engine::NodeHandle(root.FindDeep("btn_Cancel"));
    if (engine::Node* title = root.FindDeep("TitleName")) m_tTitleName = title->GetComponent<engine::Text>();
    if (engine::Node* info = root.FindDeep("Info")) m_tInfo = info->GetComponent<engine::Text>();
}

void NormalPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    // The move leaves data null, so everything below reads m_pPopupData instead.
    PopupControl::initPopUp(std::move(data));
    const PopupData empty;
    const PopupData& record = m_pPopupData ? *m_pPopupData : empty;
    const PopupType type = record.type();
    // A type other than NOTICE or CHOICE hides all three buttons; btn_Cancel is not switched here.
    SetActive(btn_OK, type == PopupType::NOTICE);
    SetActive(btn_Yes, type == PopupType::CHOICE);
    SetActive(btn_No, type == PopupType::CHOICE);

    // A label the opener did not give reads "NotNull"; the layout's own label stays then.
    const std::pair<const engine::NodeHandle*, std::string> labels[] = {
        {&btn_OK, record.OkTextName()}, {&btn_Yes, record.YesTextName()}, {&btn_No, record.NoTextName()}};
    for (const auto& [button, label] : labels) {
        if (label == PopupData::kNoLabel) continue;
        if (engine::Text* text = TextIn(button->Get())) {
            text->SetText(label);
            // Hidden buttons are labelled too, so when all three labels are given and have texts,
            // BtnText ends on the No text even for a notice.
            BtnText = text;
        }
    }
    // Unlike the labels, the title has no keep-the-layout value: an empty one blanks the text.
    if (auto* title = m_tTitleName.Get()) title->SetText(record.m_sTitle);
    // Notices made from a single text carry it in m_sSubText; they show it as the body.
    if (auto* info = m_tInfo.Get())
        info->SetText(record.m_sInfoText.empty() ? record.m_sSubText : record.m_sInfoText);
    BringIn();
}
