#pragma once

#include "app/LaunchShared.h"

#include <memory>

class CalculatorModel;

// The calculator factors of this launch, read once from the documents copy
// of calculator.dat (copied there from the package the first time). One per
// launch (made with the shared store, see CalculatorModule).
class CalculatorFactors : public LaunchShared<CalculatorFactors>
{
public:
    // Reads the factors (initCalculModel) and becomes the shared instance.
    CalculatorFactors();
    ~CalculatorFactors();

    // Loads the documents copy of calculator.dat into calcuatorModel; a
    // document the calculator cannot use whole counts as none.
    void initCalculModel();

    // Null when none could be read.
    const std::shared_ptr<const CalculatorModel> &calcuatorModel() const { return m_calcuatorModel; }
    void setCalcuatorModel(std::shared_ptr<const CalculatorModel> model) { m_calcuatorModel = std::move(model); }

private:
    std::shared_ptr<const CalculatorModel> m_calcuatorModel;
};
