#pragma once
// A player bot: plays the game through the input layer alone (keys, mouse motion and clicks),
// the way a person would. It reads what a player could see or know (where things are, the
// counters on screen, the navigation mesh as its sense of the house) and never sets game state.
// The runner feeds it at the start of every frame; its summary goes into the run's report.
#include <ash/core/Math.h>
#include <ash/core/Component.h>
#include <ash/core/Object.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ash {
struct NavPath;
class Runtime;
class Scene;
class SceneObject;
class Input;
}  // namespace ash

namespace ashgrove {

class ElectricGunShoot;

class PlayerBot {
public:
    struct Death {
        double time = 0;     // seconds of game time since the bot first entered the house
        std::string cause;   // what hurt the player last ("Mom", "Vorna", "Thaelis", "unknown")
        std::string doing;   // what the bot was about: its goal ("book", "flee", "hide", ...)
    };
    struct Summary {
        bool escaped = false;
        double escapeSeconds = 0;   // game time in the house until the end scene loaded
        int books = 0, keys = 0;    // taken (as the on-screen counters tell)
        std::vector<std::string> taken;  // every object the bot took, by tag, in order
        std::vector<Death> deaths;
        double distance = 0;        // metres walked by the player in the house
        int stuckSpots = 0;         // times the bot made no progress for a while and had to work free
        std::vector<ash::Vec3> stuckAt;
        std::string lastScene;
        int housesEntered = 0;
        int stuns = 0;              // enemies knocked out (by the bot's gun: nothing else does)
    };

    // Play: goes for the keys, books and the exit. Monkey: random keys, mouse and clicks (soaks).
    enum class Mode { Play, Monkey };

    explicit PlayerBot(std::uint64_t seed, Mode mode = Mode::Play);

    // Called at the start of each frame, before the frame's input is applied.
    void feed(ash::Runtime& rt);
    // The bot has escaped, or has given up (died more often than allowed).
    bool finished() const { return finished_; }
    const Summary& summary() const { return summary_; }
    // The summary as a JSON object (text).
    std::string summaryJson() const;
    // Leaves the house for the menu through the pause screen (a soak's round that has run long
    // enough); finished once the menu is back.
    void leave() { leaving_ = true; }

    int maxDeaths = 3;             // the bot stops after this many deaths
    bool fiddleSettings = false;   // in the menu, flip a few toggles before starting (soaks)
    double monkeyHouseSeconds = 120;  // Monkey: seconds in the house before leaving for the menu

private:
    enum class Act { Walk, Use, Free, Wait };
    struct Goal {
        ash::Ref<ash::SceneObject> target;
        std::string tag;
        std::vector<ash::Vec3> corners;
        std::size_t next = 0;
    };

    void menu(ash::Runtime& rt);
    void monkey(ash::Runtime& rt);
    // In the pause screen: clicks the button back to the main menu. False when there is none.
    bool clickMenuButton(ash::Runtime& rt);
    void click(ash::Input& in, ash::Vec2 at);
    void house(ash::Runtime& rt);
    void enterHouse(ash::Scene& scene);
    void chooseGoal(ash::Runtime& rt, ash::Vec3 feet);
    void noteEnemies();  // enemyAt_: where the enemies on their feet stand now
    bool wantGun(ash::Runtime& rt) const;
    // Chasers and Thaelis: fire at, run from or look away. True when it took this frame's input.
    bool evade(ash::Runtime& rt, ash::Vec3 feet, ash::Vec3 eye, ash::Vec3 forward);
    bool setPath(ash::Scene& scene, ash::Vec3 feet, ash::SceneObject& o, const char* tag);
    bool wanted(const ash::SceneObject& o, const std::string& tag) const;
    void steer(ash::Input& in, ash::Vec3 eye, ash::Vec3 forward, ash::Vec3 point, bool pitchToo);
    void useTarget(ash::Runtime& rt, ash::SceneObject& target, ash::Vec3 eye, ash::Vec3 forward);
    void tap(ash::Input& in, int key);
    void hold(ash::Input& in, int key, bool down);
    void releaseAll(ash::Input& in);
    void noteDeath(ash::Scene& scene);
    void noteTaken();
    // The house's doors and enemies, gathered once per house so a frame allocates nothing.
    void gather(ash::Scene& scene);
    struct Door;
    // The first closed door the path ahead passes through, within `within` metres of walking.
    const Door* doorAhead(ash::Vec3 feet, float within) const;
    // Stands back from a closed door on the path, looks at it and presses E; waits while it swings.
    void openDoor(ash::Runtime& rt, const Door& door, ash::Vec3 feet, ash::Vec3 eye, ash::Vec3 forward);
    // An open leaf stands a metre into the room, where the mesh knows nothing of it: the path
    // ahead goes round its free end.
    void avoidLeaves(ash::Vec3 feet);
    // Under a hiding place while a chaser hunts the bot: go there, crouch, crawl in, wait, crawl
    // out. True when it took this frame's input.
    bool hide(ash::Runtime& rt, ash::Vec3 feet, ash::Vec3 eye, ash::Vec3 forward);
    // The nearest chaser that sees the player, and how far (1e30 when none).
    float chaserNear(ash::Vec3 feet, ash::Vec3* at) const;
    // The live gun in the house (nullptr: none), and its charge as its gauge shows it (0 without).
    ElectricGunShoot* gun() const;
    float gunEnergy() const;
    // Some step of the path comes within `within` metres of p (on its floor).
    static bool pathPasses(const ash::NavPath& path, ash::Vec3 p, float within);
    // The path's next corner is behind the bot.
    bool cornerPassed(ash::Vec3 feet) const;

    std::uint64_t rng_;
    Mode mode_;
    int fiddled_ = 0;
    bool trace_ = false;  // ASHGROVE_BOT_TRACE set: a line a second on stderr
    float random01();

    Summary summary_;
    bool finished_ = false;
    std::string sceneName_;
    double sceneTime_ = 0, houseStart_ = 0, houseClock_ = 0;
    int menuFrames_ = 0;
    bool mouseDownSent_ = false;
    ash::Vec2 fiddleAt_{0};

    // House state.
    struct Door {
        ash::Ref<ash::SceneObject> leaf;   // the swinging object the ray meets
        ash::Ref<ash::Component> swing;    // OpenCloseDoors or EnterDoor
        bool once = false;                 // an EnterDoor: opens once, stays open
        ash::Vec3 mid{0};                  // the doorway's middle at floor height
        ash::Vec3 normal{0, 0, 1};         // across the doorway, level
        ash::Vec3 hinge{0};                // where the leaf turns, at floor height
        float reach = 1.0f;                // the leaf's length from the hinge
        bool closed() const;               // shut, or still swinging
    };
    std::vector<Door> doors_;
    std::vector<ash::Ref<ash::Component>> chasers_, vornas_, thaelis_, guns_;
    std::vector<ash::Ref<ash::SceneObject>> places_;  // where to run to
    std::vector<ash::Ref<ash::SceneObject>> hides_;   // the middles of the hiding places
    enum class Hide { No, Going, Under, Leaving } hiding_ = Hide::No;
    ash::Ref<ash::SceneObject> hideAt_;
    ash::Vec3 hideFrom_{0};         // where the mesh ends beside it: the way in and out
    double hideSince_ = -1, unseenSince_ = -1;
    std::map<std::uint64_t, double> hideSkipUntil_;
    std::vector<ash::Vec3> enemyAt_;                   // scratch: the enemies' feet
    std::vector<char> wasKnockedOut_;                  // per chaser, last frame
    bool gathered_ = false;
    const Door* doorAt_ = nullptr;  // the door being opened
    double doorSince_ = -1;
    double doorWaitUntil_ = -1;  // a door that opens once is swinging: stand still until then
    std::map<std::uint64_t, double> doorSkipUntil_;  // doors that would not open, left alone until
    Goal goal_;
    bool haveGoal_ = false;
    double replanAt_ = 0, useSince_ = -1, lastTapAt_ = -1;
    ash::Vec3 lastFeet_{0};
    bool hasLastFeet_ = false;
    ash::Vec3 progressFrom_{0};
    double progressSince_ = 0;
    double unstickUntil_ = -1;
    int strafeKey_ = 0;
    bool dead_ = false;
    bool leaving_ = false;
    std::map<std::uint64_t, double> skipUntil_;  // object ids the bot gave up on, until a time
    std::vector<int> held_;                      // keys held this frame (ash::Key values)
    float step_ = 0;  // how far a frame's walk goes at this frame rate (0.08 m at 60 fps, 1.25 m at 4)
    float degPerPixel_ = 0.35f;                  // learnt from how the view answers the mouse
    float sentX_ = 0;
    float lastYaw_ = 0;
    float sentY_ = 0;      // the pitch change asked for last frame, in pixels
    float lastPitch_ = 0;
    float pitchSign_ = 1;  // -1 once the view is seen to answer the mouse upside down ("InvertY")
    bool hasLastYaw_ = false;
    ash::Ref<ash::SceneObject> tapped_;  // the last thing E was pressed at
    std::string tappedTag_;
    int lastKeyCount_ = 0;       // the key counter last frame: its rises are keys picked up
    bool dropWanted_ = false;    // the held tool is in the way of the next one: Space
    double lookDownUntil_ = -1;  // Thaelis was in view: eyes on the floor until then
    bool firing_ = false;
    std::size_t scan_ = 0;       // which look around the target's pivot is being tried
    double scanNext_ = 0;        // the left button is held on the gun
};

}  // namespace ashgrove
