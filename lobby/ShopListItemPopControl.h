#pragma once
#include <memory>

#include "shell/ui/PopupControl.h"

// SHOPLISTITEMPOP: a new unit or skill (put into the party or the battle skills when a slot is free,
// else an offer to go to the army screen), a level-up of a unit, skill, the base or the recharge, or a
// lack of coins or jewels with the offer of the coin and jewel shop. Its data carries exactly one of a
// unit, skill, base or recharge record, or only a currency.
class ShopListItemPopControl : public PopupControl {
  public:
    enum class Form { Unit, Skill, Base, Recharge, Currency };
    Form form() const { return m_eForm; }
    // YES leads to the army screen on this tab (a full party or skill selection).
    eBattleSettingType moveTab() const { return m_eMoveTab; }
    bool offersMove() const { return m_bOffersMove; }

    void initPopUp(std::shared_ptr<PopupData> data) override;
    // The currency form: the coin and jewel shop; the others: the army screen.
    void TouchYesButton() override;
    void TouchBtnMoveUnit();
    // The cross: every popup closes.
    void TouchBtnCancel();

  protected:
    void Awake() override;

  private:
    void ShowButtons(bool ok, bool choice);
    void ShowIcon(const char* part);

    Form m_eForm = Form::Currency;
    eBattleSettingType m_eMoveTab = eBattleSettingType::UNIT;
    bool m_bOffersMove = false;
};
