#include "thickness/thickness_window.h"

frm5::frm5(QWidget* parent) : CalculatorWindow(parent, QStringLiteral("板厚計算"), 7335, 8670, 7320) {}
