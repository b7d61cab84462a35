#pragma once
// Placeholder: the thickness window frm5 is being built.
#include "common/calculator_window.h"

class frm5 : public CalculatorWindow {
    Q_OBJECT
public:
    explicit frm5(QWidget* parent = nullptr);
};
