// SPDX-License-Identifier: GPL-3.0-or-later
// What a case code means, held against the designed Step encoding and against the Lamé solution:
// the surface a surface result is claimed to stand on, and its claim to be the largest in the wall.
#include "core_test_support.h"
#include "stress/stress_cases.h"
#include "stress/stress_formulas.h"
#include "support/lame_closed_form.h"

#include <QTest>

#include <cmath>

namespace {

struct Wall {
    float r1, r2, nu;
};
constexpr Wall kWalls[] = {{50, 55, 0.3f}, {50, 100, 0.3f}, {50, 250, 0.49f}, {3, 9, 0.0f}};

LameWall LameOf(const StressCase& steps, const Wall& wall)
{
    LameWall w;
    (steps.loading == StressLoading::External ? w.p2 : w.p1) = 10;
    w.r1 = wall.r1;
    w.r2 = wall.r2;
    w.E = 21000;
    w.nu = wall.nu;
    return w;
}

StressInputs InputsOf(const LameWall& w)
{
    return {float(w.p1), float(w.p2), float(w.r1), float(w.r2), 0, float(w.E), float(w.nu)};
}

// The program's value at the case's surface: B(code), or the position-free hoop stress.
float SurfaceValue(const StressCase& steps, const StressInputs& in)
{
    return steps.position == PositionKind::None ? GeneralFormula(steps.code, in)
                                                : BoundaryFormula(steps.code, in);
}

} // namespace

class TestStressCases : public QObject {
    Q_OBJECT
private slots:
    void stepsMakeTheCode();
    void surfaceResults();
    void onlyThickSingleLoadsHaveASurface();
};

// The Step options a case names give its code back through the designed Step 3 rule.
void TestStressCases::stepsMakeTheCode()
{
    int count = 0;
    for (const StressCase& steps : StressCases()) {
        QCOMPARE(CaseCodeOf(steps.step1(), steps.step2(), steps.step3()), steps.code);
        QCOMPARE(FindStressCase(float(steps.code)), &steps);
        QCOMPARE(&CaseOf(steps.code), &steps);
        ++count;
    }
    QCOMPARE(count, 17);
    QVERIFY(!FindStressCase(0));
    QVERIFY(!FindStressCase(113));
    QVERIFY(!FindStressCase(134));
}

// Each surface result is the Lamé value at the surface its case names, and is the largest
// magnitude in the wall exactly when the case says so.
void TestStressCases::surfaceResults()
{
    for (const StressCase& steps : StressCases()) {
        if (steps.surface == WallSurface::None)
            continue;
        bool largerSomewhere = false;
        for (const Wall& wall : kWalls) {
            const LameWall w = LameOf(steps, wall);
            const long double at = steps.surface == WallSurface::Inner ? w.r1 : w.r2;
            const long double exact = LameValue(steps.quantity, w, at);
            const float value = SurfaceValue(steps, InputsOf(w));
            QVERIFY2(UlpDistance(value, float(exact)) <= 2, QByteArray::number(steps.code) + ": " +
                                                                Exact(value) + " against " +
                                                                Exact(double(exact)));
            for (int k = 0; k <= 400; ++k) {
                const long double r = w.r1 + (w.r2 - w.r1) * k / 400;
                const long double elsewhere = std::fabs(LameValue(steps.quantity, w, r));
                if (elsewhere > std::fabs(exact) * (1 + 1e-12L))
                    largerSomewhere = true;
            }
        }
        QVERIFY2(largerSomewhere != steps.surfaceIsLargest, QByteArray::number(steps.code));
    }
}

void TestStressCases::onlyThickSingleLoadsHaveASurface()
{
    for (const StressCase& steps : StressCases()) {
        const bool single = !steps.thin && steps.loading != StressLoading::Both;
        QCOMPARE(steps.surface != WallSurface::None, single);
        // The position-free thick results are the hoop stress; it stands on the loaded surface
        // as the linked position box shows it.
        if (steps.position == PositionKind::None && !steps.thin)
            QCOMPARE(steps.surface,
                     steps.loading == StressLoading::External ? WallSurface::Outer : WallSurface::Inner);
    }
}

QTEST_APPLESS_MAIN(TestStressCases)
#include "tst_stress_cases.moc"
