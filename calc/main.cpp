// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/calc.h"

int main(int argc, char** argv)
{
    return CalcMain(argc, argv);
}
