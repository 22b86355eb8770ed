/*
 * Maps an option list's title to an OutViewChoice that reads and writes one field of the shared
 * CalculatorChoices and names the notification to post. Each getter and setter goes through
 * sharedInstance() only when it is called, so the choice always acts on the instance shared at
 * that moment.
 */
#include "calculator/CalculatorChoices.h"

#include "app/OutViewController.h"
#include "platform/NotificationName.h"

OutViewChoice CalculatorChoices::listChoice(const QString &title)
{
    using Get = int (CalculatorChoices::*)() const;
    using Set = void (CalculatorChoices::*)(int);
    // Captures only member-function pointers, not an instance, so one bound choice keeps working
    // for every launch's CalculatorChoices.
    const auto bind = [](Get get, Set set, const NotificationName &notification) {
        return OutViewChoice{[get] { return (sharedInstance()->*get)(); },
                             [set](int row) { (sharedInstance()->*set)(row); }, notification};
    };
    // The three insurance lists pair with refshInsurance and the two loan lists with
    // refshcalulatore.
    if (title == QString::fromUtf8(OutViewController::kThirdTitle))
        return bind(&CalculatorChoices::typeTreparation, &CalculatorChoices::setTypeTreparation,
                    NotificationName::refshInsurance);
    if (title == QString::fromUtf8(OutViewController::kGlassTitle))
        return bind(&CalculatorChoices::typeTplaceOfOrigin, &CalculatorChoices::setTypeTplaceOfOrigin,
                    NotificationName::refshInsurance);
    if (title == QString::fromUtf8(OutViewController::kScratchTitle))
        return bind(&CalculatorChoices::typeTbodyScratches, &CalculatorChoices::setTypeTbodyScratches,
                    NotificationName::refshInsurance);
    if (title == QString::fromUtf8(OutViewController::kFirstPayTitle))
        return bind(&CalculatorChoices::typeTfirstPeyFor, &CalculatorChoices::setTypeTfirstPeyFor,
                    NotificationName::refshcalulatore);
    if (title == QString::fromUtf8(OutViewController::kYearTitle))
        return bind(&CalculatorChoices::typeTperforyear, &CalculatorChoices::setTypeTperforyear,
                    NotificationName::refshcalulatore);
    // An unmatched title gives a default-constructed OutViewChoice.
    return {};
}
