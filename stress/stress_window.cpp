#include "stress/stress_window.h"

frm2::frm2(QWidget* parent) : CalculatorWindow(parent, QStringLiteral("応力値計算"), 7590, 8100, 7680) {}
