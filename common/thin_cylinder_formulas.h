// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thin-walled cylinder's formulas, as both calculators' 公式 windows show them: drawn for the
// fixed-pitch window font, every line ending with CR LF.
inline constexpr char16_t kThinCylinderFormulas[] = u"内圧を受ける薄肉円筒\r\n"
                                                    u"\r\n"
                                                    u"  円周応力 (σt)\r\n"
                                                    u"\r\n"
                                                    u"                p1 r1\r\n"
                                                    u"         σt = -------\r\n"
                                                    u"                  t\r\n"
                                                    u"\r\n"
                                                    u"\r\n"
                                                    u"  軸応力 (σz)\r\n"
                                                    u"\r\n"
                                                    u"                p1 r1\r\n"
                                                    u"         σz = -------\r\n"
                                                    u"                 2 t\r\n"
                                                    u"\r\n"
                                                    u"\r\n"
                                                    u"  フープ応力 (σ)\r\n"
                                                    u"\r\n"
                                                    u"               d1 p1\r\n"
                                                    u"         σ = -------\r\n"
                                                    u"                2 t\r\n";
