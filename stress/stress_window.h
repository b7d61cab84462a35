#pragma once
// Placeholder: the stress window frm2 is being built.
#include "common/calculator_window.h"

class frm2 : public CalculatorWindow {
    Q_OBJECT
public:
    explicit frm2(QWidget* parent = nullptr);
};
