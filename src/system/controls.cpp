// The keyboard and gamepad tables and the event filter that applies them (with the mouse's
// aiming clicks during a game).
//
// On the console the game reads joystick 0's 19 buttons as they come. With a keyboard or a
// gamepad the filter turns their events into those same button numbers before the game
// sees any event.
#include "system/controls.h"

#include "system/buttons.h"
#include "system/player_input.h"
#include "system/pointer_aim.h"

volatile sig_atomic_t CloseRequested = 0;
int FullscreenRequested = 0;

struct KeyButton {
    SDLKey key;
    int button;
};

// Keys that stand for one button each. The arrow keys are handled apart, so that two of
// them held together give a diagonal.
static const KeyButton KeyButtons[] = {
    {SDLK_KP7, BUTTON_UP_LEFT},
    {SDLK_KP8, BUTTON_UP},
    {SDLK_KP9, BUTTON_UP_RIGHT},
    {SDLK_KP4, BUTTON_LEFT},
    {SDLK_KP6, BUTTON_RIGHT},
    {SDLK_KP1, BUTTON_DOWN_LEFT},
    {SDLK_KP2, BUTTON_DOWN},
    {SDLK_KP3, BUTTON_DOWN_RIGHT},
    {SDLK_KP5, BUTTON_CLICK},
    {SDLK_RETURN, BUTTON_START},
    {SDLK_KP_ENTER, BUTTON_START},
    {SDLK_TAB, BUTTON_SELECT},
    {SDLK_a, BUTTON_A},
    {SDLK_ESCAPE, BUTTON_A},
    {SDLK_b, BUTTON_B},
    {SDLK_BACKSPACE, BUTTON_B},
    {SDLK_x, BUTTON_X},
    {SDLK_SPACE, BUTTON_X},
    {SDLK_y, BUTTON_Y},
    {SDLK_l, BUTTON_L},
    {SDLK_r, BUTTON_R},
    {SDLK_PLUS, BUTTON_VOL_UP},
    {SDLK_EQUALS, BUTTON_VOL_UP},
    {SDLK_KP_PLUS, BUTTON_VOL_UP},
    {SDLK_MINUS, BUTTON_VOL_DOWN},
    {SDLK_KP_MINUS, BUTTON_VOL_DOWN},
};

// A gamepad in the common layout: A, B, X, Y, the shoulders, Back, Start, guide, stick clicks.
static const int PadButtons[] = {
    BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y, BUTTON_L, BUTTON_R, BUTTON_SELECT, BUTTON_START, -1, BUTTON_CLICK,
};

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
    for (const KeyButton& entry : KeyButtons)
        if (entry.key == key) return entry.button;
    return -1;
}

int ButtonForPadButton(int padButton)
{
    int count = (int)(sizeof PadButtons / sizeof PadButtons[0]);
    if (padButton < 0 || padButton >= count) return -1;
    return PadButtons[padButton];
}

int ButtonForHat(Uint8 hat)
{
    int vertical = (hat & SDL_HAT_UP) ? -1 : (hat & SDL_HAT_DOWN) ? 1 : 0;
    int horizontal = (hat & SDL_HAT_LEFT) ? -1 : (hat & SDL_HAT_RIGHT) ? 1 : 0;
    return DirectionButton(vertical, horizontal);
}

// Set while the filter pushes, so that an SDL that filters pushed events lets ours through.
static bool Pushing = false;

// The direction each stick-like source holds now, -1 for none.
static int ArrowDirection = -1;
static int HatDirection = -1;
static int AxisDirection = -1;
static int HeldArrows = 0;  // bits: 1 up, 2 left, 4 down, 8 right
static Sint16 AxisX = 0;
static Sint16 AxisY = 0;

void PushButtonEvent(int button, bool down)
{
    SDL_Event event;
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = (Uint8)button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Pushing = true;
    SDL_PushEvent(&event);
    Pushing = false;
}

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
    Pushing = true;
    SDL_PushEvent(&event);
    Pushing = false;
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
        int vertical = (HeldArrows & 1) && !(HeldArrows & 4) ? -1 : (HeldArrows & 4) && !(HeldArrows & 1) ? 1 : 0;
        int horizontal = (HeldArrows & 2) && !(HeldArrows & 8) ? -1 : (HeldArrows & 8) && !(HeldArrows & 2) ? 1 : 0;
        MoveStick(ArrowDirection, DirectionButton(vertical, horizontal));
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

int TranslateEvent(const SDL_Event* event)
{
    if (Pushing) return 1;
    switch (event->type) {
    case SDL_QUIT:
        CloseRequested = 1;
        return 1;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event->key);
        return 0;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        int button = ButtonForPadButton(event->jbutton.button);
        if (button >= 0) PushButtonEvent(button, event->type == SDL_JOYBUTTONDOWN);
        return 0;
    }
    case SDL_JOYHATMOTION:
        if (event->jhat.hat == 0) MoveStick(HatDirection, ButtonForHat(event->jhat.value));
        return 0;
    case SDL_MOUSEBUTTONDOWN:
        return TranslateClick(event->button) ? 0 : 1;
    case SDL_JOYAXISMOTION:
        if (event->jaxis.axis == 0) AxisX = event->jaxis.value;
        if (event->jaxis.axis == 1) AxisY = event->jaxis.value;
        if (event->jaxis.axis <= 1) MoveStick(AxisDirection, DirectionButton(AxisSign(AxisY), AxisSign(AxisX)));
        return 0;
    default:
        return 1;
    }
}
