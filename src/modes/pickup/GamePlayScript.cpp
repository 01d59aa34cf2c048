/*
 * Runs one pick-up level from its intro to the result screen. The saved level index and the chosen
 * coach are settled in awake, because onEnable uses the index to pick the intro and start uses
 * both to switch on the level's rules and objects. From then on update mirrors the score into the
 * labels and runs down whichever clock the level uses. Winning, failing and running out of time
 * each store their outcome through PrefStore and then load the GameOver scene, so those stored
 * values must be written before the load begins. Engine, pause and restart buttons lean on the
 * shared steps of Drive and Loads.
 */
#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/PickupSteps.h"

#include <string>

#include "modes/ManagerPieces.h"
#include "modes/pickup/CameraShake.h"
#include "modes/pickup/GetPoints.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

// Overwritten by each manager that wakes, with no check for an earlier one: the last to wake is
// the one reached here.
cw::Ref<GamePlayScript> GamePlayScript::instance;

namespace {

// Scene time the level 0 intro gets before the engine panel appears.
constexpr float kIntroTime = 13.0f;
// Shared by the bar and the delayed reload in Restart, so that both run for the same length.
constexpr float kRestartLoadingTime = 2.5f;

// Fractions are cut off, not rounded: 59.9 gives "59Sec", 60 gives "1:00" and 65.4 gives "1:05",
// the zero being added for seconds below ten. A value just under zero, such as -0.01, still reads
// "0Sec".
std::string timerText(float remaining) {
    const int whole = static_cast<int>(remaining);
    if (remaining < 60) return std::to_string(whole) + "Sec";
    const int seconds = whole % 60;
    return std::to_string(whole / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

} // namespace

void GamePlayScript::awake() {
    instance = this;
    app().sleepTimeout = -1;
    AllControlls->setActive(false);
    LevelIndex = PrefStore::GetInt(Keys::LevelIndex);
    UnlockIndex = PrefStore::GetInt(Keys::LevelUnlocked);
    // Must come before standAt, which moves the ActiveVehicle picked here.
    chooseCoach();
    // The saved index has to be a valid entry of Level, since it is used here before CheckLevels
    // tests its range.
    standAt(Level[LevelIndex].PlayerStartPoint);
}

// Only the first level has the timed intro; the others go straight to the state in which that
// intro ends.
void GamePlayScript::onEnable() {
    if (LevelIndex == 0)
        startRoutine(StartAnimation(), "StartAnimation");
    else
        showIntroEnd();
}

void GamePlayScript::start() {
    app().targetFrameRate = 0;
    CheckLevels(LevelIndex);
    ActiveVehicle->setActive(true);
    // The start point's parent is the root of the whole level, so this line brings up the scenery
    // and stops of the chosen level.
    Level[LevelIndex].PlayerStartPoint->parent()->setActive(true);
    // Position 1 is applied by the call below, which also stores 2 as the view for the next press.
    cameraPosition = 1;
    switchCameraFunction();
}

void GamePlayScript::update() {
    // The score is polled every frame, so whoever changes it need not touch the labels. It comes
    // before the reading check and therefore stays current while the objective is open.
    if (isScoreMode) {
        const std::string score = std::to_string(GetPoints::instance->Score);
        ScoreTxt->text = score;
        GiftCountTxt->text = score;
    }
    // The objective panel holds the bus and hides the controls: its reading time is not the
    // level's.
    const bool reading = LevelIndex >= 0 && LevelIndex < ObjectiveDialogs.size() &&
                         pieces::shown(ObjectiveDialogs[LevelIndex]);
    // Holds both countdowns, whether the panel was opened after the engine start or again through
    // ObjectiveInfo.
    if (reading) return;
    if (isStart) TimeCalcultion();
    if (isTimeBomb) TimeBombCalcultion();
}

// Takes the zero-based index, so case 10 is the level printed as 11. It turns on at most one of
// the two clocks, which matters because both write the same label and the same stored Time.
void GamePlayScript::CheckLevels(int levelNum) {
    // Without this test an index such as 15 would reach the default case and get score mode.
    if (levelNum < 0 || levelNum > 14) return;
    print("This is level " + std::to_string(levelNum + 1));
    switch (levelNum) {
    case 3:
        useFuelConsumption = true;
        FuelBar->setActive(true);
        break;
    // These levels use none of the special rules or bars.
    case 5:
    case 7:
        break;
    case 10:
        isScoreMode = true;
        isStart = true;
        ScoreBar->setActive(true);
        Timebar->setActive(true);
        break;
    case 11:
        // Damage stays as the vehicle has it for the first two seconds and is then switched on by
        // UseDamage.
        invoke("UseDamage", 2.0f);
        break;
    case 12:
        HealthBar->setActive(true);
        break;
    case 13:
        // The bomb level borrows the time bar but leaves isStart alone, so BombBlastTime is
        // counted down instead of TotalTime.
        isScoreMode = true;
        isTimeBomb = true;
        ScoreBar->setActive(true);
        Timebar->setActive(true);
        break;
    case 14:
        isScoreMode = true;
        ScoreBar->setActive(true);
        HealthBar->setActive(true);
        break;
    default:  // 0, 1, 2, 4, 6, 8, 9: score mode
        isScoreMode = true;
        ScoreBar->setActive(true);
        break;
    }
}

void GamePlayScript::TimeCalcultion() {
    // The test precedes the subtraction: a frame that takes 0.01 down to -0.01 still shows "0Sec",
    // and the next one ends the level.
    if (TotalTime < 0) {
        TimeOver();
        return;
    }
    TotalTime -= time().deltaTime;
    PrefStore::SetInt(Keys::Time, static_cast<int>(TotalTime));
    timeRemaning->text = timerText(TotalTime);
}

void GamePlayScript::TimeBombCalcultion() {
    if (BombBlastTime < 0) {
        // Every frame of this half second queues another blast, as isTimeBomb is still set;
        // BombBlast lets only the first through.
        invoke("BombBlast", 0.5f);
        return;
    }
    BombBlastTime -= time().deltaTime;
    PrefStore::SetInt(Keys::Time, static_cast<int>(BombBlastTime));
    timeRemaning->text = timerText(BombBlastTime);
}

// The 0.8 seconds leave the crank sound and the swapped icon on view before StartEngine replaces
// the panel with the objective.
void GamePlayScript::StartEngineClick() {
    crankEngine();
    invoke("StartEngine", 0.8f);
}

void GamePlayScript::StartEngine() {
    StartEnginePanel->setActive(false);
    ObjectiveDialogs[LevelIndex]->setActive(true);
}

// Closing the objective frees the body and lets update count again; ObjectiveInfo is the exact
// reverse.
void GamePlayScript::ObjectiveOkClick() {
    ObjectiveDialogs[LevelIndex]->setActive(false);
    ActiveVehicle->getComponent<cw::Rigidbody>()->isKinematic = false;
    AllControlls->setActive(true);
}

void GamePlayScript::ObjectiveInfo() {
    ObjectiveDialogs[LevelIndex]->setActive(true);
    ActiveVehicle->getComponent<cw::Rigidbody>()->isKinematic = true;
    AllControlls->setActive(false);
}

void GamePlayScript::PauseClick() {
    pauseDrive();
    audio().listenerVolume = 0;
}

void GamePlayScript::Resume() {
    resumeDrive();
    audio().listenerVolume = 1;
}

// Time must run again before the two delayed routines start, and coverRestart sees to that.
// LoadBar only moves the bar; the reload itself comes from waitForRestart.
void GamePlayScript::Restart() {
    coverRestart();
    audio().listenerVolume = 1;
    startRoutine(LoadBar(kRestartLoadingTime), "LoadBar");
    startRoutine(waitForRestart(kRestartLoadingTime), "waitForRestart");
}

// Undoes by hand what PauseClick set to zero, the time scale and the listener volume, so that
// neither carries over into the main menu. No loading panel is shown, unlike Restart.
void GamePlayScript::Home() {
    time().timeScale = 1;
    scenes().load(SceneId::MainMenu);
    pauseDialog->setActive(false);
    audio().listenerVolume = 1;
}

// Brakes by raising the body's drag, not through the wheels. HandBreakUp writes fixed values
// instead of restoring saved ones, so a body tuned differently ends up with 0.05 and 0.1 after the
// first release.
void GamePlayScript::HandBreakDown() {
    auto body = Player->getComponent<cw::Rigidbody>();
    body->drag = 5;
    body->angularDrag = 1;
}

void GamePlayScript::HandBreakUp() {
    auto body = Player->getComponent<cw::Rigidbody>();
    body->drag = 0.05f;
    body->angularDrag = 0.1f;
}

void GamePlayScript::BrakeTorque() {
    RCCCamera->getComponent<cw::ChaseCamera>()->playerCar->brakeTorque = 0;
}

void GamePlayScript::UseDamage() {
    RCCCamera->getComponent<cw::ChaseCamera>()->playerCar->useDamage = true;
}

void GamePlayScript::OnPointerDown() {
    randomNumber = random().range(0, BusHorn.size());
    // A repeated horn gets one second draw, not a loop, so the same horn can still sound twice
    // running.
    if (randomNumber == lastNumber) randomNumber = random().range(0, BusHorn.size());
    lastNumber = randomNumber;
    HornSound->clip = BusHorn[randomNumber];
    HornSound->play();
}

void GamePlayScript::OnPointerUp() { HornSound->stop(); }

// Applies the view numbered in cameraPosition and stores the next one, cycling 1, 2, 3 and back to
// 1. The field thus names the view to come, not the one on screen.
void GamePlayScript::switchCameraFunction() {
    CameraTarget = RCCCamera;
    auto chase = CameraTarget->getComponent<cw::ChaseCamera>();
    switch (cameraPosition) {
    case 1:
        chase->TPSDistance = 11.6f;
        chase->TPSHeight = 3.8f;
        chase->TPSOffset = cw::Vec3{0, 0, 0};
        chase->TPSAutoReverse = true;
        cameraPosition = 2;
        break;
    case 2:
        chase->TPSDistance = -4.78f;
        chase->TPSHeight = 0;
        // Only z is set; x and y are zero because view 1, which leads here, cleared the whole
        // offset.
        chase->TPSOffset.z = 90;
        chase->TPSAutoReverse = false;
        cameraPosition = 3;
        break;
    case 3:
        chase->TPSDistance = 11.1f;
        chase->TPSHeight = 3.1f;
        chase->TPSOffset = cw::Vec3{0, 0, 0};
        chase->TPSAutoReverse = true;
        cameraPosition = 1;
        break;
    default:
        break;
    }
}

// Writes a static setting shared by all vehicles, so the choice outlasts this manager. Other
// numbers leave the scheme as it was.
void GamePlayScript::SWitchCtrl(int Conter) {
    switch (Conter) {
    case 0: cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel; break;
    case 1: cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons; break;
    case 2: cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt; break;
    default: break;
    }
}

void GamePlayScript::LevelComplete() {
    // A finished level's timers and fuel must not run on: they would overwrite the
    // "Time" handed to the result screen, or time out, blow up or run dry a level
    // already won.
    isStart = false;
    isTimeBomb = false;
    useFuelConsumption = false;
    PrefStore::SetInt(Keys::Earning, GetPoints::instance->Score);
    // Replaces whatever a countdown stored last, so a win hands over the same 20 however much time
    // was left.
    PrefStore::SetInt(Keys::Time, 20);
    PrefStore::SetString(Keys::GameOver, "LevelComplete");
    congrats->setActive(true);
    startRoutine(LevelCompleteLoad(), "LevelCompleteLoad");
}

// Zeroes the stored earnings, time and bonus, so nothing from the attempt or an earlier result is
// carried to the result screen. The panel then stays up while LevelFailedLoad waits.
void GamePlayScript::LevelFailed() {
    isStart = false;
    isTimeBomb = false;
    PrefStore::SetInt(Keys::Earning, 0);
    PrefStore::SetInt(Keys::Time, 0);
    PrefStore::SetInt(Keys::TotalBonus, 0);
    PrefStore::SetString(Keys::GameOver, "LevelFailed");
    AllControlls->setActive(false);
    youlos->setActive(true);
    startRoutine(LevelFailedLoad(), "LevelFailedLoad");
}

// Goes to the result screen without a panel or a wait, under its own outcome "TimeUp".
void GamePlayScript::TimeOver() {
    PrefStore::SetInt(Keys::Earning, 0);
    PrefStore::SetInt(Keys::Time, 0);
    PrefStore::SetInt(Keys::TotalBonus, 0);
    PrefStore::SetString(Keys::GameOver, "TimeUp");
    async = scenes().loadAsync(SceneId::GameOver);
}

void GamePlayScript::BombBlast() {
    // Drops the further blasts queued by TimeBombCalcultion, and also one still pending when
    // LevelComplete or LevelFailed has cleared the flag.
    if (!isTimeBomb) return;
    isTimeBomb = false;
    GetPoints::instance->BombBlastSounds();
    findWithTag("MainCamera")->getComponent<CameraShake>()->setEnabled(true);
    RCCCamera->getComponent<cw::ChaseCamera>()->playerCar->gameObject().getComponent<cw::Rigidbody>()->isKinematic = true;
    GetPoints::instance->BombBlastParticle->setActive(true);
    // Leaves time for the shake and the particles. With the half second before and the four
    // seconds in LevelFailedLoad, the result screen starts loading about 8.1 seconds after the
    // bomb clock runs out.
    invoke("LevelFailed", 3.6f);
}

cw::Routine GamePlayScript::StartAnimation() {
    co_await cw::waitSeconds(kIntroTime);
    showIntroEnd();
}

// Common end of the intro and of skipping it: the intro camera gives way to the driving one.
void GamePlayScript::showIntroEnd() {
    StartAnimCam->setActive(false);
    // The camera is found by position, as first child of the first child, so reordering that
    // hierarchy breaks this line.
    RCCCamera->child(0)->child(0)->getComponent<cw::Camera>()->setEnabled(true);
    StartEnginePanel->setActive(true);
}

cw::Routine GamePlayScript::LevelCompleteLoad() {
    co_await cw::waitSeconds(2);
    co_await cw::waitSeconds(2);
    async = scenes().loadAsync(SceneId::GameOver);
}

cw::Routine GamePlayScript::LevelFailedLoad() {
    co_await cw::waitSeconds(2);
    co_await cw::waitSeconds(2);
    // Hidden just before the load starts, so the panel does not linger while the scene loads in
    // the background.
    youlos->setActive(false);
    async = scenes().loadAsync(SceneId::GameOver);
}

// Fields inherited from Drive and Loads are registered here beside the manager's own. The strings
// given to invoke, such as "StartEngine" and "BombBlast", match op names in this list, so rename
// both together.
void GamePlayScript::describe(cw::ClassBuilder<GamePlayScript>& c) {
    c.field("Vehicles", &GamePlayScript::Vehicles)
        .field("ActiveVehicle", &GamePlayScript::ActiveVehicle)
        .field("Player", &GamePlayScript::Player)
        .field("Level", &GamePlayScript::Level)
        .field("LevelIndex", &GamePlayScript::LevelIndex)
        .field("UnlockIndex", &GamePlayScript::UnlockIndex)
        .field("ObjectiveDialogs", &GamePlayScript::ObjectiveDialogs)
        .field("AllControlls", &GamePlayScript::AllControlls)
        .field("youlos", &GamePlayScript::youlos)
        .field("congrats", &GamePlayScript::congrats)
        .field("pauseDialog", &GamePlayScript::pauseDialog)
        .field("StartAnimCam", &GamePlayScript::StartAnimCam)
        .field("RCCCamera", &GamePlayScript::RCCCamera)
        .field("ParkingCam", &GamePlayScript::ParkingCam)
        .field("StartEnginePanel", &GamePlayScript::StartEnginePanel)
        .field("StartEngineBtn", &GamePlayScript::StartEngineBtn)
        .field("StartEngineSound", &GamePlayScript::StartEngineSound)
        .field("HornSound", &GamePlayScript::HornSound)
        .field("BusHorn", &GamePlayScript::BusHorn)
        .field("LoadingPanel", &GamePlayScript::LoadingPanel)
        .field("LoadingSlider", &GamePlayScript::LoadingSlider)
        .field("LoadingTxt", &GamePlayScript::LoadingTxt)
        .field("TotalTime", &GamePlayScript::TotalTime)
        .field("BombBlastTime", &GamePlayScript::BombBlastTime)
        .field("timeRemaning", &GamePlayScript::timeRemaning)
        .field("Timebar", &GamePlayScript::Timebar)
        .field("FuelBar", &GamePlayScript::FuelBar)
        .field("HealthBar", &GamePlayScript::HealthBar)
        .field("ScoreBar", &GamePlayScript::ScoreBar)
        .field("ScoreTxt", &GamePlayScript::ScoreTxt)
        .field("GiftCountTxt", &GamePlayScript::GiftCountTxt)
        .field("isStart", &GamePlayScript::isStart)
        .field("useFuelConsumption", &GamePlayScript::useFuelConsumption)
        .field("isScoreMode", &GamePlayScript::isScoreMode)
        .field("isTimeBomb", &GamePlayScript::isTimeBomb)
        .field("CharacterLevel2", &GamePlayScript::CharacterLevel2)
        .field("CharacterLevel3", &GamePlayScript::CharacterLevel3)
        .field("CharacterLevel4", &GamePlayScript::CharacterLevel4)
        .field("CharacterLevel5", &GamePlayScript::CharacterLevel5)
        .field("CharacterLevel7", &GamePlayScript::CharacterLevel7)
        .field("CharacterLevel9", &GamePlayScript::CharacterLevel9)
        .field("CameraTarget", &GamePlayScript::CameraTarget)
        .field("cameraPosition", &GamePlayScript::cameraPosition)
        .field("randomNumber", &GamePlayScript::randomNumber)
        .field("lastNumber", &GamePlayScript::lastNumber)
        .op("CheckLevels", &GamePlayScript::CheckLevels)
        .op("TimeCalcultion", &GamePlayScript::TimeCalcultion)
        .op("TimeBombCalcultion", &GamePlayScript::TimeBombCalcultion)
        .op("StartEngineClick", &GamePlayScript::StartEngineClick)
        .op("StartEngine", &GamePlayScript::StartEngine)
        .op("ObjectiveOkClick", &GamePlayScript::ObjectiveOkClick)
        .op("ObjectiveInfo", &GamePlayScript::ObjectiveInfo)
        .op("PauseClick", &GamePlayScript::PauseClick)
        .op("Resume", &GamePlayScript::Resume)
        .op("Restart", &GamePlayScript::Restart)
        .op("Home", &GamePlayScript::Home)
        .op("HandBreakDown", &GamePlayScript::HandBreakDown)
        .op("HandBreakUp", &GamePlayScript::HandBreakUp)
        .op("BrakeTorque", &GamePlayScript::BrakeTorque)
        .op("UseDamage", &GamePlayScript::UseDamage)
        .op("OnPointerDown", &GamePlayScript::OnPointerDown)
        .op("OnPointerUp", &GamePlayScript::OnPointerUp)
        .op("switchCameraFunction", &GamePlayScript::switchCameraFunction)
        .op("SWitchCtrl", &GamePlayScript::SWitchCtrl)
        .op("LevelComplete", &GamePlayScript::LevelComplete)
        .op("LevelFailed", &GamePlayScript::LevelFailed)
        .op("TimeOver", &GamePlayScript::TimeOver)
        .op("BombBlast", &GamePlayScript::BombBlast)
        .routine("StartAnimation", &GamePlayScript::StartAnimation);
    // Adds LoadBar, waitForRestart and LoadScene; it returns nothing, which is why the chain is
    // broken and taken up again from c.
    describeLoads(c);
    c.routine("LevelCompleteLoad", &GamePlayScript::LevelCompleteLoad)
        .routine("LevelFailedLoad", &GamePlayScript::LevelFailedLoad)
        .staticField("instance", &GamePlayScript::instance);
}

CW_REGISTER(GamePlayScript);
