// Every picture of the game, drawn from shapes: the booth, its scenery layers, the target,
// the spark, the interference TV and the full screens.
#include "media.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

}  // namespace

// Each corner pixel is measured from the corner of the straight-edged core, and dx and dy are 0
// away from the corners. With r = 6 the limit is 36 + 3 = 39, so in column 0 (dx = 6) row 4 is
// skipped (36 + 4) and row 5 is drawn (36 + 1). Skipped pixels keep what was there, so on a keyed
// canvas they stay Key.
void RoundRect(Canvas& c, int x, int y, int w, int h, int r, Rgb col)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int dx = i < r ? r - i : (i >= w - r ? i - (w - r - 1) : 0);
            int dy = j < r ? r - j : (j >= h - r ? j - (h - r - 1) : 0);
            if (dx * dx + dy * dy <= r * r + r / 2) c.Set(x + i, y + j, col);
        }
}

namespace {

// Gold-framed board; the inside is a calm vertical gradient for lettering.
void Panel(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom)
{
    // Each layer paints over the last with a smaller radius, so what remains visible is a thin rim
    // of each. The Ink rim lies one pixel outside the given rectangle; leave room for it.
    RoundRect(c, x - 1, y - 1, w + 2, h + 2, 7, Ink);
    RoundRect(c, x, y, w, h, 6, Gold);
    RoundRect(c, x + 1, y + 1, w - 2, h - 2, 5, Shade(Gold, 1.15));
    RoundRect(c, x + 3, y + 3, w - 6, h - 6, 4, DarkGold);
    // Serves as a stencil: the white shape gives the gradient the same rounded corners as the
    // frame. The colour White itself never reaches the picture.
    Canvas inner(w - 8, h - 8, Key);
    RoundRect(inner, 0, 0, w - 8, h - 8, 3, White);
    for (int j = 0; j < inner.H(); ++j)
        for (int i = 0; i < inner.W(); ++i)
            if (inner.Get(i, j) != Key) c.Set(x + 4 + i, y + 4 + j, Mix(top, bottom, (double)j / inner.H()));
}

// Tent canvas: red and cream stripes with soft fold shading.
void Stripes(Canvas& c, int x0, int y0, int w, int h, double mute)
{
    for (int x = x0; x < x0 + w; ++x) {
        // Adding 400 keeps the remainder from going negative for x down to -400. It is twenty
        // whole bands, an even number, so colours don't shift: x = 0 gives band 0 (cream), x = 20
        // gives band 1 (red).
        int band = ((x + 400) / 20) % 2;
        // Brightness runs from 0.86 at a band's left edge to 1.0 in its middle, so each stripe
        // looks like one rounded fold.
        double fold = 0.86 + 0.14 * std::sin(((x + 400) % 20) / 20.0 * Pi);
        Rgb base = band ? CanvasRed : CanvasCream;
        base = Mix(base, {120, 90, 110}, mute);
        for (int y = y0; y < y0 + h; ++y) {
            double drop = 1.0 - 0.10 * (double)(y - y0) / std::max(1, h);
            c.Set(x, y, Shade(base, fold * drop));
        }
    }
}

void Bulb(Canvas& c, int x, int y, Rgb col)
{
    // Dark ring first, then the lit disc, then the glint towards the upper left; any other order
    // would bury the smaller parts.
    c.FillCircle(x + 0.5, y + 0.5, 3.2, Shade(col, 0.55));
    c.FillCircle(x + 0.5, y + 0.5, 2.4, col);
    c.Set(x - 1, y - 1, White);
    c.Set(x, y - 1, Mix(col, White, 0.7));
}

// Scalloped valance along the top with a row of lights.
void Valance(Canvas& c, int y, int w)
{
    c.FillRect(0, y, w, 9, DarkGold);
    c.VGradient(0, y, w, 8, Shade(Gold, 1.1), Gold);
    // Runs one scallop past the width: for w = 320 the last centre is x = 330, whose outline still
    // touches the right edge. The fills must therefore accept coordinates outside the picture.
    for (int i = 0; i * 20 < w + 20; ++i) {
        Rgb col = i % 2 ? CanvasRed : Rgb{40, 110, 200};
        // At 10.5 the outline radius is more than half the 20-pixel pitch, so neighbouring
        // scallops overlap and leave no gap.
        c.FillEllipse(i * 20 + 10, y + 9, 10.5, 9, Ink);
        c.FillEllipse(i * 20 + 10, y + 9, 9.5, 8, col);
        c.FillEllipse(i * 20 + 10, y + 8, 6.5, 4, Shade(col, 1.18));
        c.FillRect(i * 20, y + 7, 20, 2, Gold);
    }
    c.FillRect(0, y + 8, w, 1, DarkGold);
    const Rgb lights[] = {{255, 240, 120}, {255, 255, 230}, {255, 150, 60}};
    for (int i = 0; i * 16 < w; ++i) Bulb(c, i * 16 + 8, y + 3, lights[i % 3]);
}

// A sagging string of pennants between x0 and x1.
void Bunting(Canvas& c, int x0, int x1, int y, int sag)
{
    const Rgb flags[] = {{40, 120, 220}, {255, 210, 40}, {40, 170, 80}, {230, 60, 150}, {255, 130, 30}};
    // A parabola that is 0 at both ends and deepest halfway: from 0 to 110 with y = 24 and sag =
    // 14, x = 55 gives 24 + 14 = 38. x1 must be greater than x0, or the division is by zero.
    auto yAt = [&](double x) {
        double t = (x - x0) / (x1 - x0);
        return y + sag * 4 * t * (1 - t);
    };
    for (int x = x0; x <= x1; ++x) c.Set(x, (int)std::lround(yAt(x)), {60, 40, 30});
    int n = 0;
    // Flags are 9 wide with gaps of 3, and one is started only if it ends before x1. Between 0 and
    // 110 that makes nine, the last from 100 to 109.
    for (int x = x0 + 4; x + 9 < x1; x += 12, ++n) {
        double ya = yAt(x), yb = yAt(x + 9);
        Rgb f = flags[n % 5];
        // Both upper corners take their height from the cord, so the flags tilt with the sag. The
        // smaller bright triangle on top leaves a dark rim.
        c.FillPolygon({{x, ya + 1}, {x + 9, yb + 1}, {x + 4.5, (ya + yb) / 2 + 10}}, Shade(f, 0.6));
        c.FillPolygon({{x + 0.7, ya + 1}, {x + 8.3, yb + 1}, {x + 4.5, (ya + yb) / 2 + 8.8}}, f);
    }
}

// Candy-striped tent pole.
void Pole(Canvas& c, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // i + j is constant along a diagonal, which makes the stripes slant by one pixel a
            // row.
            bool red = ((i + j) / 4) % 2;
            // Shading across the width makes the pole look round: for w = 8 the outer columns get
            // about 0.79 and the middle ones about 1.14, brighter than the plain colour.
            double f = 0.7 + 0.45 * std::sin((i + 0.5) / w * Pi);
            c.Set(x + i, y + j, Shade(red ? CanvasRed : CanvasCream, f));
        }
}

}  // namespace

// The 50x50 penguin cut-out on its stick; head and chest fill the top 29 rows, which is all
// that shows over the waves at the top of a rise.
Canvas Penguin()
{
    // Painted from back to front, so the order of the calls decides what hides what. Pixels left
    // at Key are the background around the cut-out.
    Canvas p(50, 50, Key);
    const Rgb body{28, 32, 58}, belly{250, 250, 244}, beak{255, 150, 20};
    // Stick first, the figure overlaps its top.
    p.FillRect(22, 36, 6, 14, DarkWood);
    p.FillRect(23, 36, 4, 14, Wood);
    p.FillRect(24, 36, 1, 14, LightWood);
    // Flippers, body, head.
    p.FillPolygon({{12, 20}, {6, 33}, {9, 34}, {15, 27}}, body);
    p.FillPolygon({{38, 20}, {44, 33}, {41, 34}, {35, 27}}, body);
    p.FillEllipse(25, 25, 13, 13, body);
    p.FillCircle(25, 12.5, 10, body);
    // Feet.
    p.FillEllipse(19, 37.5, 5, 2.2, beak);
    p.FillEllipse(31, 37.5, 5, 2.2, beak);
    // White face and belly with a bullseye on it.
    p.FillEllipse(25, 27, 9, 10, belly);
    p.FillEllipse(21, 12, 4.2, 5, belly);
    p.FillEllipse(29, 12, 4.2, 5, belly);
    // Joins the two eye patches into one face; the beak later covers part of it.
    p.FillRect(21, 14, 9, 4, belly);
    // Radii 6, 4 and 2 give rings two pixels wide, the middle one in the belly colour.
    p.FillCircle(25, 28.5, 6, {220, 30, 40});
    p.FillCircle(25, 28.5, 4, belly);
    p.FillCircle(25, 28.5, 2, {220, 30, 40});
    // Eyes and beak.
    p.FillCircle(21.5, 11.5, 1.6, Ink);
    p.FillCircle(28.5, 11.5, 1.6, Ink);
    p.Set(21, 10, White);
    p.Set(28, 10, White);
    p.FillPolygon({{21, 15}, {29, 15}, {25, 20}}, beak);
    p.FillRect(22, 15, 6, 1, Shade(beak, 1.1));
    // Bow tie.
    p.FillPolygon({{19, 19}, {25, 22}, {19, 25}}, {230, 40, 50});
    p.FillPolygon({{31, 19}, {25, 22}, {31, 25}}, {230, 40, 50});
    p.FillCircle(25, 22, 1.4, {255, 90, 90});
    // Shine on the head.
    p.FillEllipse(20, 6, 3, 1.5, {70, 80, 130});
    // A painted plywood rim so the figure reads on dark and light backdrops alike.
    p.Outline({255, 244, 200});
    p.Outline(Ink);
    return p;
}

namespace {

Canvas Room()
{
    Canvas c(320, 140, Navy);
    Stripes(c, 0, 0, 320, 88, 0.0);
    // Dark velvet behind the pop-up targets, sprinkled with painted stars.
    c.VGradient(0, 88, 320, 52, {40, 30, 90}, {20, 16, 50});
    // The seed is fixed so that the stars land in the same places on every run.
    Prng rng(7);
    for (int i = 0; i < 40; ++i) {
        // y stays within 92 to 137, so the arms of a star, one pixel up and down, keep clear of
        // the shelf's last row (90) and of the picture's bottom edge (139).
        int x = rng.Below(320), y = 92 + rng.Below(46);
        Rgb star = i % 3 ? Rgb{120, 110, 190} : Rgb{250, 220, 120};
        c.Set(x, y, star);
        if (i % 4 == 0) {
            c.Set(x - 1, y, Shade(star, 0.6));
            c.Set(x + 1, y, Shade(star, 0.6));
            c.Set(x, y - 1, Shade(star, 0.6));
            c.Set(x, y + 1, Shade(star, 0.6));
        }
    }
    // Wooden shelf between canvas and velvet.
    c.FillRect(0, 84, 320, 7, Wood);
    c.FillRect(0, 84, 320, 2, LightWood);
    c.FillRect(0, 90, 320, 1, DarkWood);
    for (int x = 10; x < 320; x += 40) c.FillRect(x, 86, 1, 4, DarkWood);
    Bunting(c, 0, 110, 24, 14);
    Bunting(c, 210, 320, 24, 14);
    Valance(c, 0, 320);
    // The poles start at row 17, under the gold bar, and are drawn after the valance and bunting
    // so that they cover their ends.
    Pole(c, 0, 17, 8, 123);
    Pole(c, 312, 17, 8, 123);
    // Score board: plain so the score line reads at (127, 38).
    Panel(c, 118, 31, 92, 34, {28, 34, 92}, {18, 20, 60});
    for (int x : {112, 214}) {
        Bulb(c, x, 38, {255, 240, 120});
        Bulb(c, x, 57, {255, 240, 120});
    }
    // Painted prize rosettes either side of the board.
    for (int cx : {62, 258}) {
        c.FillCircle(cx, 58, 13, Ink);
        // Twelve petals 30 degrees apart. Each reaches 8 + 4.5 = 12.5 from the centre, just inside
        // the black disc of 13, which leaves a thin dark edge.
        for (int k = 0; k < 12; ++k) {
            double a = k * Pi / 6;
            c.FillCircle(cx + 8 * std::cos(a), 58 + 8 * std::sin(a), 4.5, k % 2 ? Gold : Rgb{255, 220, 90});
        }
        c.FillCircle(cx, 58, 6, CanvasRed);
        c.FillCircle(cx, 58, 3, CanvasCream);
        c.FillPolygon({{cx - 6, 68}, {cx - 2, 68}, {cx - 5, 80}, {cx - 9, 78}}, {40, 110, 200});
        c.FillPolygon({{cx + 2, 68}, {cx + 6, 68}, {cx + 9, 78}, {cx + 5, 80}}, {40, 110, 200});
    }
    return c;
}

}  // namespace

// Painted waves, drawn at y 120; solid from row 15 down so resting targets stay hidden.
Canvas Waves()
{
    Canvas c(320, 60, Key);
    for (int x = 0; x < 320; ++x) {
        double u = ((x + 6) % 40) / 40.0;  // one crest every 40 pixels
        // An upside-down half circle gives round crests and pointed troughs. At x = 14, u is 0.5
        // and top is 3; at x = 34, u is 0 and top is 14. The max keeps a rounding error from
        // putting a negative number under the root. Eight whole waves fit in 320 pixels, so the
        // left and right edges match.
        double top = 3 + 11 * (1 - std::sqrt(std::max(0.0, 1 - std::pow(2 * u - 1, 2))));
        int t = (int)std::lround(top);
        for (int y = t; y < 60; ++y) {
            double d = (y - t);
            // The blue depends on the row in the picture, while the outline and foam below depend
            // on the distance d from the crest line and so follow its curve.
            Rgb col = Mix({90, 170, 240}, {26, 80, 170}, y / 59.0);
            if (d < 1)
                col = Ink;
            else if (d < 3)
                col = {240, 250, 255};
            else if (d < 5)
                col = {170, 220, 255};
            c.Set(x, y, col);
        }
    }
    // Lower swell lines.
    for (int row : {26, 40, 52})
        for (int x = 0; x < 320; ++x) {
            // The period of 40 again fits the width exactly, and row * 7 shifts the three lines
            // against each other. The highest point, 26 - 3 = 23, is below the deepest trough, so
            // no line is drawn on Key.
            double y = row + 3 * std::sin((x + row * 7) / 40.0 * 2 * Pi);
            c.Set(x, (int)std::lround(y), {200, 235, 255});
            c.Set(x, (int)std::lround(y) + 1, {40, 100, 190});
        }
    return c;
}

namespace {

// A clipped hedge with flowers, drawn at y 160; solid from row 10.
Canvas Hedge()
{
    Canvas c(320, 60, Key);
    Prng rng(11);
    const Rgb leaf{34, 130, 52}, dark{16, 80, 30};
    // All the bushes are first laid down one pixel larger in Ink. The leaf pass then covers the
    // ink where bushes overlap, leaving an outline only along the outer edge.
    for (int x = -6; x < 330; x += 13) {
        double r = 8 + rng.Below(4);
        c.FillCircle(x, 10 + rng.Below(3), r + 1, Ink);
    }
    c.FillRect(0, 12, 320, 48, Ink);
    // The same seed as rng replays the same numbers, so the leaves land exactly on their ink. Both
    // loops must draw the radius first and the height second, with no extra draws between, or the
    // two passes drift apart.
    Prng rng2(11);
    for (int x = -6; x < 330; x += 13) {
        double r = 8 + rng2.Below(4);
        int y = 10 + rng2.Below(3);
        c.FillCircle(x, y, r, leaf);
        c.FillCircle(x - 2, y - 3, r * 0.5, {70, 170, 80});
    }
    c.FillRect(0, 13, 320, 47, leaf);
    for (int y = 13; y < 60; ++y)
        for (int x = 0; x < 320; ++x)
            if (((x * 7 + y * 13) % 17) == 0)
                c.Set(x, y, dark);
            else if (((x * 5 + y * 11) % 23) == 0)
                c.Set(x, y, {90, 190, 100});
    const Rgb flowers[] = {{255, 80, 90}, {255, 230, 60}, {255, 255, 255}, {240, 120, 220}};
    for (int i = 0; i < 34; ++i) {
        int x = 4 + rng.Below(312), y = 6 + rng.Below(48);
        // Only the centre is tested, so petals may reach over the edge. A skipped flower still
        // uses up its two draws and its colour, which leaves the others unchanged.
        if (c.Get(x, y) == Key || c.Get(x, y) == Ink) continue;
        Rgb f = flowers[i % 4];
        c.Set(x - 1, y, f);
        c.Set(x + 1, y, f);
        c.Set(x, y - 1, f);
        c.Set(x, y + 1, f);
        c.Set(x, y, {255, 200, 0});
    }
    // Darker foot of the hedge.
    for (int y = 50; y < 60; ++y)
        for (int x = 0; x < 320; ++x) c.Set(x, y, Shade(c.Get(x, y), 0.75));
    return c;
}

// The front counter at y 206: brass knobs on a polished rail over a painted panel.
Canvas Counter()
{
    Canvas c(320, 34, Key);
    // The knobs go first because the counter, from row 4 down, has to cover their lower halves.
    // Between them rows 0 to 3 stay Key.
    for (int x = 20; x < 320; x += 40) {
        c.FillCircle(x, 3, 3.5, Ink);
        c.FillCircle(x, 3, 2.6, Gold);
        c.Set(x - 1, 2, White);
    }
    c.FillRect(0, 4, 320, 30, Ink);
    c.VGradient(0, 5, 320, 5, LightWood, Wood);
    c.FillRect(0, 5, 320, 1, {236, 180, 120});
    c.FillRect(0, 10, 320, 1, DarkWood);
    c.VGradient(0, 11, 320, 23, {190, 30, 44}, {120, 16, 30});
    // Gold diamonds and little lights along the front.
    for (int x = 0; x < 320; x += 32) {
        int cx = x + 16;
        c.FillPolygon({{cx, 14.0}, {cx + 9.0, 22.0}, {cx, 30.0}, {cx - 9.0, 22.0}}, DarkGold);
        c.FillPolygon({{cx, 15.5}, {cx + 7.5, 22.0}, {cx, 28.5}, {cx - 7.5, 22.0}}, Gold);
        c.FillCircle(cx, 22, 2.2, CanvasRed);
        Bulb(c, x, 22, {255, 245, 170});
    }
    c.FillRect(0, 32, 320, 2, DarkWood);
    return c;
}

Canvas Drops()
{
    Canvas c(25, 5, Key);
    const Rgb red{220, 20, 30}, hot{255, 140, 120}, core{255, 240, 220};
    // Each group of five strings is one 5x5 frame, and the spark shrinks from frame to frame. A
    // dot leaves Key. Frame 2, row 2, column 2 is 'c', so pixel (2 * 5 + 2, 2) = (12, 2) gets the
    // core colour.
    const char* frames[5][5] = {
        {".rrr.", "rhhhr", "rhchr", "rhhhr", ".rrr."}, {"..r..", ".rhr.", "rhchr", ".rhr.", "..r.."},
        {".....", ".rhr.", ".hch.", ".rhr.", "....."}, {".....", "..r..", ".rhr.", "..r..", "....."},
        {".....", ".....", "..r..", ".....", "....."},
    };
    for (int f = 0; f < 5; ++f)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                char k = frames[f][y][x];
                if (k != '.') c.Set(f * 5 + x, y, k == 'r' ? red : (k == 'h' ? hot : core));
            }
    return c;
}

// Four frames of a little TV full of snow; only the top 44 rows are ever shown.
Canvas Static()
{
    Canvas c(376, 59, Key);
    // One generator runs on through all four frames, so each gets different snow; creating it
    // inside the loop would repeat the same picture.
    Prng rng(1234);
    for (int f = 0; f < 4; ++f) {
        int ox = f * 94;
        RoundRect(c, ox + 3, 1, 88, 40, 6, Ink);
        RoundRect(c, ox + 4, 2, 86, 38, 5, Wood);
        c.FillRect(ox + 8, 3, 78, 1, LightWood);
        RoundRect(c, ox + 8, 6, 60, 30, 4, Ink);
        // The centre row is 8, 15, 22 and 29 in turn. The next step would be 36, below the screen,
        // so the cycle can start again at the top.
        int roll = 8 + f * 7;  // a brighter band rolls down the screen
        for (int y = 8; y < 34; ++y)
            for (int x = ox + 10; x < ox + 66; ++x) {
                int v = 40 + rng.Below(200);
                // v can be up to 239, and 239 + 60 = 299 would wrap to 43 in a byte, turning the
                // brightest snow dark. The clamp prevents that, as does the one for blue.
                if (std::abs(y - roll) < 2) v = std::min(255, v + 60);
                c.Set(x, y, {(uint8_t)v, (uint8_t)v, (uint8_t)std::min(255, v + 12)});
            }
        // Control panel: two knobs and a speaker grille.
        c.FillRect(ox + 71, 7, 15, 28, DarkWood);
        c.FillCircle(ox + 78.5, 13, 4, Ink);
        c.FillCircle(ox + 78.5, 13, 3, Gold);
        c.FillCircle(ox + 78.5, 23, 4, Ink);
        c.FillCircle(ox + 78.5, 23, 3, Gold);
        // The mark on the upper knob moves one pixel on odd frames, so it jitters along with the
        // snow.
        c.Set(ox + 78 + (f % 2), 11, Ink);
        for (int y = 29; y < 34; y += 2) c.FillRect(ox + 73, y, 11, 1, Ink);
        // Feet.
        c.FillRect(ox + 12, 41, 6, 3, Ink);
        c.FillRect(ox + 76, 41, 6, 3, Ink);
    }
    return c;
}

TextStyle Big(int scale)
{
    TextStyle s;
    s.scale = scale;
    s.top = {255, 250, 150};
    s.bottom = {255, 120, 20};
    s.outline = {60, 14, 10};
    // The shadow offset is kept one larger than the outline width at either size (3 against 2, 2
    // against 1), so the shadow shows beyond the outline.
    s.outlineWidth = scale >= 3 ? 2 : 1;
    s.shadow = scale >= 3 ? 3 : 2;
    s.shadowColour = {30, 8, 20};
    s.spacing = 1;
    return s;
}

// Outline width and spacing are not set here and keep the defaults of TextStyle.
TextStyle Plain(int scale, Rgb top, Rgb bottom)
{
    TextStyle s;
    s.scale = scale;
    s.top = top;
    s.bottom = bottom;
    s.outline = Ink;
    s.shadow = 1;
    s.shadowColour = {0, 0, 0};
    return s;
}

// Booth frame shared by the full screens: canvas, valance, poles and a plank floor.
Canvas Backdrop(double mute)
{
    Canvas c(320, 240, Navy);
    Stripes(c, 0, 0, 320, 240, mute);
    // Stage floor where the interference TV stands.
    c.FillRect(0, 188, 320, 52, DarkWood);
    // Planks are 5 rows high at a pitch of 6, so one row of the DarkWood underneath shows as the
    // gap between them.
    for (int y = 189; y < 240; y += 6) {
        c.VGradient(0, y, 320, 5, LightWood, Wood);
    }
    // Odd rows shift their joints by 30, half a plank length, so joints don't line up from row to
    // row.
    for (int y = 189, k = 0; y < 240; y += 6, ++k)
        for (int x = (k % 2) * 30; x < 320; x += 60) c.FillRect(x, y, 1, 5, DarkWood);
    c.FillRect(0, 186, 320, 3, Gold);
    c.FillRect(0, 188, 320, 1, DarkGold);
    Valance(c, 0, 320);
    // 17 + 169 = 186, so the poles end exactly on the gold edge of the stage.
    Pole(c, 0, 17, 8, 169);
    Pole(c, 312, 17, 8, 169);
    return c;
}

Canvas Splash()
{
    Canvas c(320, 240, Navy);
    // Spotlight on a dark curtain.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // Elliptical distance from the light: 0 at (160, 110) and 1 on the ellipse around it.
            // It exceeds 1 towards the corners, about 1.37 at (0, 239), so Mix is also called with
            // values above 1.
            double d = std::hypot((x - 160) / 170.0, (y - 110) / 130.0);
            double fold = 0.8 + 0.2 * std::sin(x / 7.0);
            c.Set(x, y, Shade(Mix({110, 30, 60}, {30, 8, 24}, d), fold));
        }
    c.FillEllipse(160, 214, 110, 14, {70, 30, 50});
    // A little tent.
    c.FillPolygon({{160, 52}, {206, 104}, {114, 104}}, Ink);
    // Six panels share the tip and split the base from 116 to 206 into steps of 15, the first from
    // 116 to 131. They sit on the black triangle, which shows as an edge.
    for (int k = 0; k < 6; ++k) {
        double x0 = 116 + k * 15;
        c.FillPolygon({{160, 54}, {x0 + 15, 102}, {x0, 102}}, k % 2 ? CanvasRed : CanvasCream);
    }
    c.FillRect(114, 102, 92, 6, Gold);
    c.FillPolygon({{160, 40}, {172, 45}, {160, 50}}, {40, 170, 80});
    c.Line(160, 40, 160, 54, Ink);
    // Pasted after the tent so that the penguin stands in front of its gold base; 135 centres the
    // 50-pixel figure on x = 160.
    c.Paste(Penguin(), 135, 100);
    DrawTextCentred(c, "TINY TOP", 160, 158, Big(3));
    DrawTextCentred(c, "STUDIO", 160, 190, Plain(2, White, {200, 220, 255}));
    DrawTextCentred(c, "presents", 160, 220, Plain(1, {255, 230, 160}, {255, 200, 120}));
    for (int i = 0; i < 12; ++i) Bulb(c, 16 + i * 26, 8, i % 2 ? Rgb{255, 240, 120} : Rgb{255, 150, 60});
    return c;
}

Canvas ScaledPenguin(int k)
{
    Canvas p = Penguin(), out(50 * k, 50 * k, Key);
    // Integer division repeats each source pixel k times both ways: for k = 2, (5, 3) copies (2,
    // 1). Nothing is blended, so Key pixels stay exactly Key. k must be at least 1.
    for (int y = 0; y < out.H(); ++y)
        for (int x = 0; x < out.W(); ++x) out.Set(x, y, p.Get(x / k, y / k));
    return out;
}

Canvas Title()
{
    Canvas c = Backdrop(0.15);
    Bunting(c, 8, 312, 20, 10);
    DrawTextCentred(c, "PENGA", 160, 30, Big(4));
    // Ribbon with the subtitle.
    c.FillPolygon({{46, 78}, {274, 78}, {284, 88}, {274, 98}, {46, 98}, {36, 88}}, Ink);
    c.FillPolygon({{47, 79}, {273, 79}, {282, 88}, {273, 97}, {47, 97}, {38, 88}}, {40, 110, 200});
    DrawTextCentred(c, "SHOOTING GALLERY", 160, 80, Plain(2, White, {210, 230, 255}));
    c.Paste(ScaledPenguin(1), 6, 28);
    c.Paste(ScaledPenguin(1), 264, 28);
    // What the buttons do.
    Panel(c, 52, 104, 216, 78, {30, 36, 96}, {18, 20, 60});
    struct Line {
        const char* button;
        const char* action;
    } lines[] = {{"START", "play"}, {"Y", "instructions"}, {"B", "high scores"}, {"SELECT", "credits, quit"}};
    TextStyle key = Plain(1, {255, 240, 120}, {255, 180, 40});
    TextStyle act = Plain(1, White, {220, 230, 255});
    for (int i = 0; i < 4; ++i) {
        int y = 112 + i * 17;
        // Buttons are right-aligned at x = 140, with 4 pixels of padding on each side of the text.
        // A label 20 wide gives bw = 28, a box from 112 and lettering from 116. Measure and draw
        // with the same style, or the label goes off centre.
        int bw = TextWidth(lines[i].button, key) + 8;
        RoundRect(c, 140 - bw, y - 2, bw, 15, 5, Ink);
        RoundRect(c, 141 - bw, y - 1, bw - 2, 13, 4, CanvasRed);
        DrawText(c, lines[i].button, 144 - bw, y + 1, key);
        DrawText(c, lines[i].action, 150, y + 1, act);
    }
    // Penguins either side of the TV stand.
    c.Paste(Penguin(), 30, 186);
    c.Paste(Penguin(), 240, 186);
    return c;
}

Canvas Intro()
{
    Canvas c = Backdrop(0.0);
    Bunting(c, 8, 312, 22, 16);
    Panel(c, 40, 60, 240, 70, {40, 30, 110}, {20, 14, 60});
    DrawTextCentred(c, "GET READY!", 160, 74, Big(4));
    // A parade of targets bobbing over the waves.
    Canvas waves = Waves();
    for (int i = 0; i < 5; ++i) c.Paste(Penguin(), 14 + i * 62, 130 + (i % 2) * 8);
    // Painted after the penguins to hide their lower parts. Only the first 50 rows of the waves
    // are used, and they run over the edge of the stage, so the gold line is drawn again
    // afterwards.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 320; ++x)
            if (waves.Get(x, y) != Key) c.Set(x, 150 + y, waves.Get(x, y));
    c.FillRect(0, 186, 320, 3, Gold);
    return c;
}

Canvas Instructions()
{
    Canvas c = Backdrop(0.55);
    // The calm board every text screen writes on.
    Panel(c, 28, 14, 264, 158, {34, 40, 96}, {20, 22, 64});
    return c;
}

}  // namespace

bool MakePictures(const std::string& dir)
{
    // All pictures are created before the first is written, so they are in memory together.
    struct Out {
        const char* file;
        Canvas picture;
    } outs[] = {
        {"penga.png", Penguin()},
        {"room.png", Room()},
        {"f160_120.png", Waves()},
        {"f2_20_80.png", Hedge()},
        {"f3_0_34.png", Counter()},
        {"dropa.png", Drops()},
        {"statict_94_59.png", Static()},
        {"splash.png", Splash()},
        {"title_320.png", Title()},
        {"intro_320.png", Intro()},
        {"instructions_320.png", Instructions()},
    };
    bool ok = true;
    // WritePng stands left of && so that it runs even after an earlier failure; the other way
    // round, one bad file would skip the rest. The result is true only if every file was written.
    // dir must already exist, since opening a file creates no directory.
    for (const auto& o : outs) ok = WritePng(dir + "/" + o.file, o.picture) && ok;
    return ok;
}
