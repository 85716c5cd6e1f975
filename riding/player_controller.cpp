// The wheels are bodies of their own under the bike's node, each joined by a wheel joint. The host
// makes a joint where the two bodies are at the moment it is enabled, so before the joints of the
// wheels thrown off in a crash are enabled again, the wheels are put back on their axles (their
// local pose taken at start); the game-over reset then moves the whole bike, wheels included.
//
// Flip counting looks only at the sign of the bike's horizontal direction: every crossing of the
// vertical adds 180 degrees, so a full turn either way, or a wheelie past the vertical and back,
// adds 360 and counts one flip.

#include "riding/player_controller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "audio/sounds_manager.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "progress/game_status.h"
#include "progress/stats_manager.h"
#include "riding/gem_behavior.h"
#include "riding/particle_system_manager.h"
#include "riding/random_color_setter.h"

namespace {

using State = GameStatus::GameState;

// Linear drag of the front and rear wheel bodies: the high value holds from start and from a death
// until a press sets the low one.
constexpr float kRestingDrag = 100.0f;
constexpr float kDrivingDrag = 1.0f;
constexpr float kGameOverDelay = 2.5f;
// Font sizes for BumpFlipText. The text grows until it is no longer below the peak, so from 64 it
// climbs to 204, not 200.
constexpr int kBumpPeak = 200;
constexpr int kBumpStep = 10;

engine::Rigidbody* BodyOf(engine::SceneObject* wheel) {
    return wheel ? &wheel->Get<engine::Rigidbody>() : nullptr;
}

/// The unsigned angle between two vectors in degrees, negative when the cross product's y is.
float SignedAngleAboutUp(Vector3 from, Vector3 to) {
    const double lengths =
        std::sqrt(double{from.x} * from.x + double{from.y} * from.y + double{from.z} * from.z) *
        std::sqrt(double{to.x} * to.x + double{to.y} * to.y + double{to.z} * to.z);
    // A zero vector has no direction. CountFlips passes one in the first frame of a run, when
    // lastPoint is still zero, and that frame must add nothing.
    if (lengths < 1e-15) {
        return 0.0f;
    }
    const double dot = double{from.x} * to.x + double{from.y} * to.y + double{from.z} * to.z;
    // In double, so that a reversal gives exactly 180 once rounded to float.
    auto angle = static_cast<float>(std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * 180.0 /
                                    3.14159265358979323846);
    // CountFlips passes vectors with z at 0, so this is 0 and the sign stays positive: a reversal
    // is +180 whichever way the bike turned.
    const double crossY = double{from.z} * to.x - double{from.x} * to.z;
    return crossY < 0.0 ? -angle : angle;
}

}  // namespace

PlayerController::PlayerController() {
    // Die schedules the method by this name, so the two strings must stay the same.
    ExposeMethod("SetMenuAfterGameOver", [this] { SetMenuAfterGameOver(); });
}

std::int32_t PlayerController::nrOfRotations() const {
    // Truncation means an unfinished turn does not count: 180 gives 0, 360 gives 1 and 540 still
    // gives 1.
    return static_cast<std::int32_t>(totalRotation) / 360;
}

void PlayerController::Start() {
    auto& log = GetEngine().GetLog();
    if (engine::SceneObject* sounds = GetWorld().FindWithTag("SoundsManager")) {
        SNM = sounds->GetComponent<SoundsManager>();
    }
    if (!SNM) {
        log.Error(
            "PlayerController: no SoundsManager on an object tagged \"SoundsManager\"; "
            "the bike makes no sound");
    }
    // Static, so a death of an earlier bike would otherwise carry over to this one.
    isDead = false;
    std::string unset;
    // These references are only reported when missing, not required: each use elsewhere checks for
    // null first. A new use must do the same.
    const std::pair<const char*, bool> references[] = {{"GC", GC != nullptr},
                                                       {"PSM", PSM != nullptr},
                                                       {"SM", SM != nullptr},
                                                       {"RCS", RCS != nullptr},
                                                       {"T_FlipText", T_FlipText != nullptr}};
    for (const auto& [name, set] : references) {
        if (!set) {
            unset += unset.empty() ? name : std::string(", ") + name;
        }
    }
    if (!unset.empty()) {
        log.Error("PlayerController: the scene left " + unset +
                  " unset; what they do after a death or a flip is skipped");
    }

    const engine::Transform& bike = GetTransform();
    // First choice for the joints; either pointer may come out null here and is checked further
    // down.
    if (bike.ChildCount() >= 2) {
        WheelOne = bike.Child(0)->Object().GetComponent<engine::WheelJoint>();
        WheelTwo = bike.Child(1)->Object().GetComponent<engine::WheelJoint>();
    }
    int ownJoints = 0;
    // Joints on the bike itself take precedence over those of the children. Component order
    // assigns them: first WheelOne, second WheelTwo, and any later one WheelMiddle.
    for (const auto& component : Object().Components()) {
        if (auto* joint = dynamic_cast<engine::WheelJoint*>(component.get())) {
            (ownJoints == 0 ? WheelOne : ownJoints == 1 ? WheelTwo : WheelMiddle) = joint;
            ++ownJoints;
        }
    }
    // Throttle, Brake and the collider switches use what is set up here without null checks, so an
    // incomplete bike disables itself before it can ride.
    if (!F_Wheel || !R_Wheel || !WheelOne || !WheelTwo) {
        log.Error("PlayerController on \"" + Object().Name() +
                  "\": F_Wheel, R_Wheel and a wheel joint on each of the first two children are "
                  "needed; the bike does not ride");
        SetEnabled(false);
        return;
    }

    SetWheelDrag(kRestingDrag);
    jointMotor.maxMotorTorque = 1000.0f;
    // Component order decides the roles: the first circle collider becomes the driving one and the
    // second the released one. Swapping them on the wheel swaps the behaviour.
    auto takeColliders = [](engine::SceneObject& wheel, engine::CircleCollider*& cx,
                            engine::CircleCollider*& cy) {
        for (const auto& component : wheel.Components()) {
            if (auto* circle = dynamic_cast<engine::CircleCollider*>(component.get())) {
                (cx ? cy : cx) = circle;
            }
        }
    };
    takeColliders(*F_Wheel, F_Wheel_cx, F_Wheel_cy);
    takeColliders(*R_Wheel, R_Wheel_cx, R_Wheel_cy);
    // The second collider is filled only after the first, so testing it covers both.
    if (!F_Wheel_cy || !R_Wheel_cy) {
        log.Error("PlayerController on \"" + Object().Name() +
                  "\": each wheel needs two circle colliders (driving, released); the bike does "
                  "not ride");
        SetEnabled(false);
        return;
    }
    // Taken while the wheels still sit on their axles; RemountWheels restores exactly these poses
    // after a crash.
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* wheel = i == 0 ? F_Wheel : R_Wheel;
        mounts_[i] = {wheel, wheel->GetTransform().LocalPosition(),
                      wheel->GetTransform().LocalRotation()};
    }
    // The bike now stays held until a caller releases it through SetKinematic(false) or
    // RigidEnable(true); Update never does.
    SetKinematic(true);
    groundedWheels = 0;
    if (T_FlipText) {
        initialFontSize = T_FlipText->FontSize();
    }
}

void PlayerController::Update() {
    const engine::Input& input = GetEngine().GetInput();
    const State state = GameStatus::gameState;
    if (state == State::TUTORIAL) {
        if (input.GetPress()) {
            SetWheelDrag(kDrivingDrag);
            HoldStep();
        } else {
            Brake();
            SetRoadCollider();
        }
    }
    // Flips and falls are looked at only during a run, so turns made in the tutorial add nothing
    // to the statistics.
    if (state != State::GAME) {
        return;
    }
    // The first frame of a press does not go through HoldStep, so when it comes in the air it
    // lowers the drag but adds no time to flipTime.
    if (input.GetPressDown()) {
        SetWheelDrag(kDrivingDrag);
        if (groundedWheels >= 1) {
            SetBikeCollider();
            Throttle();
        }
    } else if (input.GetPress()) {
        HoldStep();
    } else {
        Brake();
        SetRoadCollider();
    }
    // Flips are counted before the fall check, so a turn completed in the very frame of the fall
    // is still booked by Die. Counting after it would also overwrite the direction that Die has
    // just cleared.
    CountFlips();
    if (!isDead && GetTransform().Position().y < fallDepth) {
        Die();
    }
}

void PlayerController::HoldStep() {
    // One wheel on the road is enough to drive, and it also clears the air time, so the next jump
    // waits the full timeBeforeFlip again.
    if (groundedWheels >= 1) {
        Throttle();
        SetBikeCollider();
        flipTime = 0.0f;
        return;
    }
    // With the default 0.25 and frames of 0.02 seconds, the 13th airborne frame reaches 0.26 and
    // is the first to turn the bike. A release in the air keeps the sum, so a second hold can
    // resume turning at once.
    flipTime += GetEngine().GetTime().DeltaTime();
    if (flipTime >= timeBeforeFlip) {
        Flip();
    }
}

void PlayerController::CountFlips() {
    const std::int32_t previous = flipsMadeThisRace;
    const engine::Vec2 right = engine::Rotate({1.0f, 0.0f}, GetTransform().Rotation());
    // Only the x part is kept, which leaves a left or a right direction. Going from 80 to 100
    // degrees changes x from 0.17 to -0.17, a full reversal, and adds 180; going from 10 to 70
    // adds 0.
    const Vector3 horizontal{right.x, 0.0f, 0.0f};
    totalRotation += SignedAngleAboutUp(lastPoint, horizontal);
    lastPoint = horizontal;
    const std::int32_t flips = nrOfRotations();
    flipsMadeThisRace = flips;
    // Sound and text follow a change of the count, not the turning itself. Die zeroes the total
    // and the count together, so the first frame of the next run compares 0 with 0 and stays
    // silent.
    if (flips == previous) {
        return;
    }
    if (SNM) {
        SNM->PlayFlipSound();
    }
    if (T_FlipText) {
        T_FlipText->SetText(std::to_string(flips));
        StartRoutine(BumpFlipText());
    }
}

// Grows the text step by step to the peak and then shrinks it again, giving control back after
// every step so that the change is seen as an animation. It uses T_FlipText unchecked; CountFlips
// starts it only when the text is set.
engine::Routine PlayerController::BumpFlipText() {
    while (T_FlipText->FontSize() < kBumpPeak) {
        T_FlipText->SetFontSize(T_FlipText->FontSize() + kBumpStep);
        co_await engine::WaitSeconds{0.001};
    }
    while (T_FlipText->FontSize() > initialFontSize) {
        T_FlipText->SetFontSize(T_FlipText->FontSize() - kBumpStep);
        co_await engine::WaitSeconds{0.001};
    }
    // Steps of 10 can end below the initial size when the climb did not begin there, so the exact
    // size is set last.
    T_FlipText->SetFontSize(initialFontSize);
    co_await engine::NextFrame{};
}

void PlayerController::Throttle() {
    engine::AudioSource* engineSound = SNM ? SNM->Throttle : nullptr;
    if (engineSound) {
        // On the first drive step after a release the sound is stopped, so that the check below
        // can start it afresh. With a single wheel on the road it stays silent until another one
        // touches.
        if (brakePlayed) {
            engineSound->Stop();
            brakePlayed = false;
        }
        engineSound->SetVolume(1.0f);
        if (!engineSound->IsPlaying() && groundedWheels > 1) {
            SNM->PlayThrottleSound();
        }
    }
    // Cleared here as well for a bike that has no engine sound.
    brakePlayed = false;
    // WheelOne answers for all the joints, because SetMotors switches them together.
    if (!WheelOne->UseMotor()) {
        SetMotors(true);
    }
    jointMotor.motorSpeed = Speed;
    GiveMotor();
}

void PlayerController::Brake() {
    const State state = GameStatus::gameState;
    if (state == State::TUTORIAL || state == State::GAME) {
        if (SNM) {
            SNM->StopThrottleSound();
        }
        // Tells the next Throttle that the engine sound has to start again.
        brakePlayed = true;
    }
    jointMotor.motorSpeed = 0.0f;
    GiveMotor();
    // A motor left on at speed 0 would hold the wheels back; switched off, it lets them roll.
    // Brake runs in every released frame, so the check limits the switching to the first one.
    if (WheelOne->UseMotor()) {
        SetMotors(false);
    }
}

void PlayerController::GiveMotor() {
    for (engine::WheelJoint* joint : {WheelOne, WheelTwo, WheelMiddle}) {
        if (joint) {
            joint->SetMotorSpeed(jointMotor.motorSpeed);
            joint->SetMaxMotorTorque(jointMotor.maxMotorTorque);
        }
    }
}

void PlayerController::SetMotors(bool use) {
    for (engine::WheelJoint* joint : {WheelOne, WheelTwo, WheelMiddle}) {
        if (joint) {
            joint->SetUseMotor(use);
        }
    }
}

void PlayerController::Flip() {
    // The step is applied per call and not scaled by the frame time: with flipTorque at 3, a full
    // turn takes 120 frames.
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() + flipTorque);
}

void PlayerController::SetBikeCollider() {
    // The front wheel's collider answers for both wheels. The driving colliders go on before the
    // released ones go off, so a wheel is at no point without a collider. The test also passes
    // after RigidEnable(true), which leaves both kinds on, and the switch then sorts them out.
    if (F_Wheel_cy->Enabled()) {
        F_Wheel_cx->SetEnabled(true);
        R_Wheel_cx->SetEnabled(true);
        F_Wheel_cy->SetEnabled(false);
        R_Wheel_cy->SetEnabled(false);
    }
}

void PlayerController::SetRoadCollider() {
    if (F_Wheel_cx->Enabled()) {
        F_Wheel_cy->SetEnabled(true);
        R_Wheel_cy->SetEnabled(true);
        F_Wheel_cx->SetEnabled(false);
        R_Wheel_cx->SetEnabled(false);
    }
}

void PlayerController::SetWheelDrag(float drag) {
    // M_Wheel is left out here and in SetKinematic; only RigidEnable changes whether its body is
    // kinematic.
    for (engine::SceneObject* wheel : {F_Wheel, R_Wheel}) {
        if (engine::Rigidbody* body = BodyOf(wheel)) {
            body->SetLinearDrag(drag);
        }
    }
}

void PlayerController::SetKinematic(bool _isKinematic) {
    for (engine::SceneObject* wheel : {F_Wheel, R_Wheel}) {
        if (engine::Rigidbody* body = BodyOf(wheel)) {
            body->SetKinematic(_isKinematic);
        }
    }
}

void PlayerController::Park() {
    SetKinematic(true);
    // Unlike SetKinematic, this includes the bike's own body and M_Wheel, as their speed would
    // otherwise remain.
    for (engine::SceneObject* part : {&Object(), F_Wheel, R_Wheel, M_Wheel}) {
        if (auto* body = part ? part->GetComponent<engine::Rigidbody>() : nullptr) {
            body->SetVelocity({});
            body->SetAngularVelocity(0.0f);
        }
    }
}

void PlayerController::RigidEnable(bool _istrue) {
    for (engine::SceneObject* wheel : {F_Wheel, R_Wheel, M_Wheel}) {
        if (engine::Rigidbody* body = BodyOf(wheel)) {
            body->SetKinematic(!_istrue);
        }
    }
    // This turns on the driving and the released colliders alike; the next drive or release step
    // picks one kind.
    for (engine::CircleCollider* circle :
         Object().GetComponentsInChildren<engine::CircleCollider>()) {
        circle->SetEnabled(_istrue);
    }
    for (engine::WheelJoint* joint : {WheelOne, WheelTwo, WheelMiddle}) {
        if (joint) {
            joint->SetEnabled(_istrue);
        }
    }
}

void PlayerController::OnCollisionEnter(const engine::Contact& contact) {
    // The box collider stands for the bike's body: a touch with it counts whatever the other
    // object's tag is, while other colliders matter only against an "Enemy".
    if (dynamic_cast<engine::BoxCollider*>(contact.own) && !isDead) {
        switch (GameStatus::gameState) {
            case State::TUTORIAL: {
                // In the tutorial a fall is forgiven: the bike is set upright and lifted one unit,
                // from y 2 to y 3 for example, and the lesson goes on.
                engine::Transform& bike = GetTransform();
                bike.SetLocalRotation(0.0f);
                bike.SetPosition(bike.Position() + engine::Vec2{0.0f, 1.0f});
                break;
            }
            case State::GAME:
                Die();
                break;
            default:
                break;
        }
    } else if (contact.OtherTag() == "Enemy" && !isDead) {
        Die();
    }
}

void PlayerController::OnTriggerEnter(const engine::Contact& contact) {
    const std::string& tag = contact.OtherTag();
    if (tag == "Gem") {
        auto* gem = contact.otherObject->GetComponent<GemBehavior>();
        // The bike's body parts may all enter one gem: the run counts the gem, not the entries.
        if (gem && gem->ActivateParticles()) {
            ++gemsCollectedThisRace;
            ++GameStatus::CURR_GEMS;
        }
        return;
    }
    if (tag != "TutoStop" || contact.otherObject->DestroyRequested()) {
        return;  // a marker already taken in this frame counts once
    }
    using Phase = TutorialStatus::tutoPhase;
    // The first marker leads from THROTTLE to FLIP and the next from FLIP to END; in other phases
    // a marker does nothing. Both stop scaled time, and this class does not start it again.
    if (TutorialStatus::tutorialPhase == Phase::THROTTLE) {
        GetEngine().GetTime().SetTimeScale(0.0f);
        TutorialStatus::tutorialPhase = Phase::FLIP;
        // If the marker stayed, another part of the bike entering it would move the phase from
        // FLIP straight to END.
        GetWorld().Destroy(*contact.otherObject);
    } else if (TutorialStatus::tutorialPhase == Phase::FLIP) {
        GetEngine().GetTime().SetTimeScale(0.0f);
        TutorialStatus::tutorialPhase = Phase::END;
    }
}

// The order matters: the run is booked from the counters, then saved, then announced to GC, and
// only then are the counters cleared for the next run. Callers must check isDead first, or the
// same death would be booked twice.
void PlayerController::Die() {
    if (SNM) {
        if (SNM->Throttle) {
            SNM->Throttle->Stop();
        }
        SNM->PlayExplodeSound();
    }
    isDead = true;
    SetWheelDrag(kRestingDrag);

    StatsManager::CountRace(GameStatus::SCORE, gemsCollectedThisRace, flipsMadeThisRace);
    if (SM) {
        SM->SaveStats();
    }
    if (GC) {
        GC->OnRaceEnd();
    }
    gemsCollectedThisRace = 0;
    flipsMadeThisRace = 0;
    totalRotation = 0.0f;
    // Forget the direction too: a crash upside down must not count half a turn in the next run.
    lastPoint = {};

    if (PSM) {
        PSM->PlayDieParticleSystems();
    }
    // Set after OnRaceEnd, so it replaces any state chosen there. From the next frame on, Update
    // leaves the bike alone.
    GameStatus::gameState = State::DEAD;
    ++GameStatus::COUNT;
    // WheelMiddle keeps its joint, as mounts_ holds no pose from which that wheel could be put
    // back.
    for (engine::WheelJoint* joint : {WheelOne, WheelTwo}) {
        if (joint) {
            joint->SetEnabled(false);
        }
    }
    // isDead stays true until this call has run, which keeps Update, the contact handlers and
    // GroundDetection from calling Die again meanwhile.
    Invoke("SetMenuAfterGameOver", kGameOverDelay);
}

void PlayerController::RemountWheels() {
    for (const Mount& mount : mounts_) {
        // The mounts are empty when Start gave up before recording them.
        if (!mount.wheel) {
            continue;
        }
        engine::Transform& wheel = mount.wheel->GetTransform();
        wheel.SetLocalPosition(mount.position);
        wheel.SetLocalRotation(mount.rotation);
        engine::Rigidbody& body = mount.wheel->Get<engine::Rigidbody>();
        // Speed left from the crash would pull the wheel off its place as soon as it is moved
        // there.
        body.SetVelocity({});
        body.SetAngularVelocity(0.0f);
    }
}

void PlayerController::SetMenuAfterGameOver() {
    RemountWheels();
    for (engine::WheelJoint* joint : {WheelOne, WheelTwo}) {
        if (joint) {
            joint->SetEnabled(true);
        }
    }
    if (GC) {
        GC->SetGameOver();
    }
    // Cleared only once SetGameOver has returned, so no contact before that can start a second
    // death.
    isDead = false;
    if (RCS) {
        RCS->BeddelLounDialLbackground();
    }
    if (SNM) {
        if (GC && GC->RecordBeaten()) {
            SNM->PlayNewRecordSound();
        } else {
            SNM->PlayBackToMenuSound();
        }
    }
    if (T_FlipText) {
        // Die has already zeroed the count, but the text kept showing the run's flips until now.
        T_FlipText->SetText("0");
    }
}
