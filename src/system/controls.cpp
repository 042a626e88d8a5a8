// The event filter that applies the key table and the platform's pad layout (with the
// mouse's aiming clicks during a game).
//
// On the console the game reads joystick 0's 19 buttons as they come. With a keyboard or a
// gamepad the filter turns their events into those same button numbers before the game
// sees any event.
#include "system/controls.h"

#include "system/button_events.h"
#include "system/buttons.h"
#include "system/key_table.h"
#include "system/pad_layout.h"
#include "system/player_input.h"
#include "system/pointer_aim.h"

volatile sig_atomic_t CloseRequested = 0;
int FullscreenRequested = 0;

// The keys now in force: the shipped table, as the player's controls file changed it.
enum { MAX_KEYS = 96 };
static KeyButton Keys[MAX_KEYS];
static int KeyCount = -1;

void UseShippedKeys()
{
    KeyCount = 0;
    for (int i = 0; i < DEFAULT_KEY_COUNT && i < MAX_KEYS; ++i) Keys[KeyCount++] = DefaultKeys[i];
}

static void UseDefaultKeysOnce()
{
    if (KeyCount < 0) UseShippedKeys();
}

// Stick axes within this distance of the middle count as centred.
static const int PAD_DEAD_ZONE = 16000;

// The direction button for a vertical (-1 up, 1 down) and horizontal (-1 left, 1 right) push.
static int DirectionButton(int vertical, int horizontal)
{
    static const int directions[3][3] = {
        {BUTTON_UP_LEFT, BUTTON_UP, BUTTON_UP_RIGHT},
        {BUTTON_LEFT, -1, BUTTON_RIGHT},
        {BUTTON_DOWN_LEFT, BUTTON_DOWN, BUTTON_DOWN_RIGHT},
    };
    return directions[vertical + 1][horizontal + 1];
}

int ButtonForKey(SDLKey key)
{
    UseDefaultKeysOnce();
    for (int i = 0; i < KeyCount; ++i)
        if (Keys[i].key == key) return Keys[i].button;
    return -1;
}

bool BindKey(SDLKey key, int button)
{
    UseDefaultKeysOnce();
    int i = 0;
    while (i < KeyCount && Keys[i].key != key) ++i;
    if (button < 0) {
        if (i < KeyCount) Keys[i] = Keys[--KeyCount];
        return true;
    }
    if (i == MAX_KEYS) return false;
    if (i == KeyCount) ++KeyCount;
    Keys[i] = {key, button};
    return true;
}

// The direction of held bits (1 up, 2 left, 4 down, 8 right): opposites cancel.
static int DirectionOfBits(int bits)
{
    int vertical = (bits & 1) && !(bits & 4) ? -1 : (bits & 4) && !(bits & 1) ? 1 : 0;
    int horizontal = (bits & 2) && !(bits & 8) ? -1 : (bits & 8) && !(bits & 2) ? 1 : 0;
    return DirectionButton(vertical, horizontal);
}

int ButtonForHat(Uint8 hat)
{
    int bits = ((hat & SDL_HAT_UP) ? 1 : 0) | ((hat & SDL_HAT_LEFT) ? 2 : 0) | ((hat & SDL_HAT_DOWN) ? 4 : 0) |
               ((hat & SDL_HAT_RIGHT) ? 8 : 0);
    return DirectionOfBits(bits);
}

// The D-pad's direction bits, as the arrows': 1 up, 2 left, 4 down, 8 right.
static int DpadBit(int position)
{
    switch (position) {
    case PAD_DPUP:
        return 1;
    case PAD_DPLEFT:
        return 2;
    case PAD_DPDOWN:
        return 4;
    case PAD_DPRIGHT:
        return 8;
    default:
        return 0;
    }
}

int ButtonForPadButton(int padButton)
{
    for (int position = 0; position < PAD_POSITION_COUNT; ++position) {
        const PadInput& input = ActivePad.inputs[position];
        if (input.kind != 'b' || input.index != padButton) continue;
        if (IsDpadPosition(position)) return DirectionOfBits(DpadBit(position));
        return PadButtons[position];
    }
    return -1;
}

// The direction each stick-like source holds now, -1 for none.
static int ArrowDirection = -1;
static int DpadDirection = -1;
static int AxisDirection = -1;
static int HeldArrows = 0;  // bits: 1 up, 2 left, 4 down, 8 right
static int HeldDpad = 0;    // the same bits for the pad's D-pad, from buttons, a hat or axes
static Sint16 AxisX = 0;
static Sint16 AxisY = 0;
// Which positions of the pad are held now, for hats and axes, which report no press of
// their own: a change of state is a press or a release.
static bool PositionHeld[PAD_POSITION_COUNT];

// A stick moving from one direction to another releases the old button and presses the new.
static void MoveStick(int& held, int next)
{
    if (next == held) return;
    if (held >= 0) PushButtonEvent(held, false);
    if (next >= 0) PushButtonEvent(next, true);
    held = next;
}

static int ArrowBit(SDLKey key)
{
    switch (key) {
    case SDLK_UP:
        return 1;
    case SDLK_LEFT:
        return 2;
    case SDLK_DOWN:
        return 4;
    case SDLK_RIGHT:
        return 8;
    default:
        return 0;
    }
}

// On while name entry takes typed characters (TypeWithKeys).
static bool Typing = false;
// The keys now held down whose press typed a character: their release goes with them,
// whatever the screen is by then, and a key pressed as a button is released as one.
static bool TypingKeyHeld[SDLK_LAST];

// While on, the letter keys (X, A, B, Y, L and R among them) type; every other key, Space
// and Return among them, keeps its button, and a gamepad is not affected.
void TypeWithKeys(int on)
{
    Typing = on != 0;
}

bool TypingWithKeys()
{
    return Typing;
}

int TypedCharacter(const SDL_Event* event)
{
    return event->type == SDL_USEREVENT ? event->user.code : 0;
}

// The character a key types on name entry, 0 for none: the letter keys their capitals, the
// full stop and the exclamation mark as a US keyboard gives them (Shift+1), or on a key of
// their own.
static int CharacterForKey(const SDL_keysym& keysym)
{
    SDLKey key = keysym.sym;
    bool shift = (keysym.mod & KMOD_SHIFT) != 0;
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key == SDLK_PERIOD && !shift) return '.';
    if (key == SDLK_EXCLAIM || (key == SDLK_1 && shift)) return '!';
    return 0;
}

// A typed character reaches the game in the queue, in order with the button presses.
static void PushTypedCharacter(int character)
{
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    event.user.type = SDL_USEREVENT;
    event.user.code = character;
    PushGameEvent(&event);
}

// True when the key was taken as typing: its press typed a character, or it is the release
// of such a press.
static bool TypeKey(const SDL_KeyboardEvent& key)
{
    SDLKey sym = key.keysym.sym;
    // The page reports some keys past SDL 1.2's key numbers; those type nothing.
    if (sym < 0 || sym >= SDLK_LAST) return false;
    if (key.type == SDL_KEYUP) {
        if (!TypingKeyHeld[sym]) return false;
        TypingKeyHeld[sym] = false;
        return true;
    }
    int character = Typing ? CharacterForKey(key.keysym) : 0;
    if (!character) return false;
    TypingKeyHeld[sym] = true;
    PushTypedCharacter(character);
    return true;
}

static void TranslateKey(const SDL_KeyboardEvent& key)
{
    bool down = key.type == SDL_KEYDOWN;
    // F11 and Alt+Enter switch between the window and the whole screen; Enter with Alt is
    // no START.
    bool altEnter = key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT);
    if (key.keysym.sym == SDLK_F11 || altEnter) {
        if (down) FullscreenRequested = 1;
        return;
    }
    int bit = ArrowBit(key.keysym.sym);
    if (bit) {
        HeldArrows = down ? (HeldArrows | bit) : (HeldArrows & ~bit);
        MoveStick(ArrowDirection, DirectionOfBits(HeldArrows));
        return;
    }
    if (TypeKey(key)) return;
    int button = ButtonForKey(key.keysym.sym);
    if (button >= 0) PushButtonEvent(button, down);
}

// A click that aims is the stick pushed and let go, then X pressed and let go: the same
// presses, through the same path, as a player with keys would make.
static bool TranslateClick(const SDL_MouseButtonEvent& click)
{
    int stick = StickForClick(click);
    if (stick < 0) return false;
    PushButtonEvent(stick, true);
    PushButtonEvent(stick, false);
    PushButtonEvent(BUTTON_X, true);
    PushButtonEvent(BUTTON_X, false);
    return true;
}

static int AxisSign(Sint16 value)
{
    return value < -PAD_DEAD_ZONE ? -1 : value > PAD_DEAD_ZONE ? 1 : 0;
}

// A position of the pad pressed or let go: the D-pad moves the stick, the rest press the
// console button of their position.
static void PressPosition(int position, bool down)
{
    if (IsDpadPosition(position)) {
        HeldDpad = down ? (HeldDpad | DpadBit(position)) : (HeldDpad & ~DpadBit(position));
        MoveStick(DpadDirection, DirectionOfBits(HeldDpad));
        return;
    }
    if (PadButtons[position] >= 0) PushButtonEvent(PadButtons[position], down);
}

static void TranslatePadButton(const SDL_JoyButtonEvent& button)
{
    bool down = button.type == SDL_JOYBUTTONDOWN;
    for (int position = 0; position < PAD_POSITION_COUNT; ++position) {
        const PadInput& input = ActivePad.inputs[position];
        if (input.kind == 'b' && input.index == button.button) PressPosition(position, down);
    }
}

// A hat's positions that changed; the D-pad's move together, so that a diagonal is one move.
static void TranslatePadHat(const SDL_JoyHatEvent& hat)
{
    int dpad = HeldDpad;
    for (int position = 0; position < PAD_POSITION_COUNT; ++position) {
        const PadInput& input = ActivePad.inputs[position];
        if (input.kind != 'h' || input.index != hat.hat) continue;
        bool down = (hat.value & input.hatBit) != 0;
        if (IsDpadPosition(position)) {
            dpad = down ? (dpad | DpadBit(position)) : (dpad & ~DpadBit(position));
        } else if (down != PositionHeld[position]) {
            PositionHeld[position] = down;
            PressPosition(position, down);
        }
    }
    HeldDpad = dpad;
    MoveStick(DpadDirection, DirectionOfBits(HeldDpad));
}

// Whether an axis holds a button-like position down: a half axis past the dead zone, a whole
// one (a trigger, which rests at one end) past its middle.
static bool AxisHolds(const PadInput& input, int value)
{
    if (input.inverted) value = -value - 1;
    if (input.half > 0) return value > PAD_DEAD_ZONE;
    if (input.half < 0) return value < -PAD_DEAD_ZONE;
    return value > 0;
}

static void TranslatePadAxis(const SDL_JoyAxisEvent& axis)
{
    for (int position = 0; position < PAD_POSITION_COUNT; ++position) {
        const PadInput& input = ActivePad.inputs[position];
        if (input.kind != 'a' || input.index != axis.axis) continue;
        Sint16 value = input.inverted ? (Sint16)(-axis.value - 1) : axis.value;
        if (position == PAD_LEFTX || position == PAD_LEFTY) {
            (position == PAD_LEFTX ? AxisX : AxisY) = value;
            MoveStick(AxisDirection, DirectionButton(AxisSign(AxisY), AxisSign(AxisX)));
            continue;
        }
        bool down = AxisHolds(input, axis.value);
        if (down == PositionHeld[position]) continue;
        PositionHeld[position] = down;
        PressPosition(position, down);
    }
}

int TranslateEvent(const SDL_Event* event)
{
    if (PushingGameEvent()) return 1;
    switch (event->type) {
    case SDL_QUIT:
        CloseRequested = 1;
        return 1;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event->key);
        return 0;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        TranslatePadButton(event->jbutton);
        return 0;
    case SDL_JOYHATMOTION:
        TranslatePadHat(event->jhat);
        return 0;
    case SDL_MOUSEBUTTONDOWN:
        return TranslateClick(event->button) ? 0 : 1;
    case SDL_JOYAXISMOTION:
        TranslatePadAxis(event->jaxis);
        return 0;
    default:
        return 1;
    }
}
