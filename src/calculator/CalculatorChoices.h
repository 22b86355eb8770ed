#pragma once

#include "app/LaunchShared.h"
#include "app/OutViewChoice.h"
#include "calculator/CarCostCalculation.h"

#include <QString>

// The user's insurance and loan choices in the calculator screens: they start
// afresh at each launch and survive the screens being closed and opened again.
// One per launch (made with the shared store, see CalculatorModule).
class CalculatorChoices : public LaunchShared<CalculatorChoices>
{
public:
    CalculatorChoices() { becomeShared(); }

    // All of them, as the figures read them.
    const CarCostCalculation::Choices &choices() const { return m_choices; }

    int typeTreparation() const { return m_choices.typeTreparation; }
    void setTypeTreparation(int v) { m_choices.typeTreparation = v; }
    int typeTbodyScratches() const { return m_choices.typeTbodyScratches; }
    void setTypeTbodyScratches(int v) { m_choices.typeTbodyScratches = v; }
    int typeTplaceOfOrigin() const { return m_choices.typeTplaceOfOrigin; }
    void setTypeTplaceOfOrigin(int v) { m_choices.typeTplaceOfOrigin = v; }
    int typeTlossCategory() const { return m_choices.typeTlossCategory; }
    void setTypeTlossCategory(int v) { m_choices.typeTlossCategory = v; }
    int typeTnatureCategory() const { return m_choices.typeTnatureCategory; }
    void setTypeTnatureCategory(int v) { m_choices.typeTnatureCategory = v; }
    int typeTnondeductibleCategory() const { return m_choices.typeTnondeductibleCategory; }
    void setTypeTnondeductibleCategory(int v) { m_choices.typeTnondeductibleCategory = v; }
    int typeTliabilityCategory() const { return m_choices.typeTliabilityCategory; }
    void setTypeTliabilityCategory(int v) { m_choices.typeTliabilityCategory = v; }
    int typeTpilferCategory() const { return m_choices.typeTpilferCategory; }
    void setTypeTpilferCategory(int v) { m_choices.typeTpilferCategory = v; }
    int typeTperforyear() const { return m_choices.typeTperforyear; }
    void setTypeTperforyear(int v) { m_choices.typeTperforyear = v; }
    int typeTfirstPeyFor() const { return m_choices.typeTfirstPeyFor; }
    void setTypeTfirstPeyFor(int v) { m_choices.typeTfirstPeyFor = v; }
    int personPrice() const { return m_choices.personPrice; }
    void setPersonPrice(int v) { m_choices.personPrice = v; }

    // The choice an option list with this title marks and sets in the shared
    // instance, posting "refshInsurance" (insurance lists) or
    // "refshcalulatore" (loan lists); none for any other title.
    static OutViewChoice listChoice(const QString &title);

private:
    CarCostCalculation::Choices m_choices;
};
