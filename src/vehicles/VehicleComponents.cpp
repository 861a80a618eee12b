/*
 * Tells the engine's component registry which vehicle classes exist, under which names, and which
 * of their members can be set by key. The work is layered: one helper registers the members common
 * to all vehicles, a second adds wheels and a follow camera on top of it, and the entry point
 * picks the layer for each class and chains that class's own keys onto the returned builder.
 * Sounds, cameras, input panels and the placer go straight to the registry, as they are not
 * vehicles. The strings are separate from the C++ names, so renaming a member leaves its key
 * intact, while changing a string changes the key itself.
 */
#include "vehicles/VehicleComponents.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Widget.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarCloneAssist.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HeliInputController.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseCamera.h"
#include "vehicles/HorseController.h"
#include "vehicles/HorseInputController.h"
#include "vehicles/MotoController.h"
#include "vehicles/PlaneCarController.h"
#include "vehicles/PlaneController.h"
#include "vehicles/PlaneInputController.h"
#include "vehicles/VehicleEngineSound.h"
#include "vehicles/VehiclePlacer.h"
#include "weapons/BaseWeaponScript.h"

namespace vehicles {

namespace {

// The fields every vehicle has.
template <class T>
engine::ComponentTypeBuilder<T> RegisterVehicle(engine::ComponentRegistry& registry, std::string name) {
  // T has to expose these members publicly, which it gets by deriving from Vehicle; another type
  // would not compile here. Runtime state such as _hp, myDriver and crashed is deliberately not
  // given a key. The builder is returned so that callers can go on chaining.
  return registry.Register<T>(std::move(name))
      .Field("maxHP", &T::maxHP)
      .Field("PlayerPlacePivot", &T::PlayerPlacePivot)
      .Field("expPoints", &T::expPoints)
      .Field("hudPivot", &T::hudPivot)
      .Field("FumePivot", &T::FumePivot)
      .Field("gunController", &T::gunController);
}

// For vehicles that also have wheel pivots, wheel sizes and camFollowSettings. T needs all of
// them, so the helicopter, horse and plane below use RegisterVehicle directly.
template <class T>
engine::ComponentTypeBuilder<T> RegisterCar(engine::ComponentRegistry& registry, std::string name) {
  // The camera values sit inside the nested camFollowSettings, which a single member pointer
  // cannot reach, so each goes through a setter: a camHeight of 2 ends up as
  // car.camFollowSettings.height = 2. The word "template" before Property is required because the
  // builder's type depends on T; without it the "<" would be parsed as less-than.
  return RegisterVehicle<T>(registry, std::move(name))
      .Field("FrontWheelPivots", &T::FrontWheelPivots)
      .Field("BackWheelPivots", &T::BackWheelPivots)
      .Field("wheelRadius", &T::wheelRadius)
      .Field("wheelWidth", &T::wheelWidth)
      .template Property<float>("camHeight", [](T& car, const float& v) { car.camFollowSettings.height = v; })
      .template Property<float>("camDistance",
                                [](T& car, const float& v) { car.camFollowSettings.diastance = v; })
      .template Property<float>("camAngle", [](T& car, const float& v) { car.camFollowSettings.angle = v; })
      .template Property<float>("camSpeedDistanceK",
                                [](T& car, const float& v) { car.camFollowSettings.speedDistanceK = v; });
}

}  // namespace

// Each class appears once, under a string equal to its class name. A new vehicle class needs its
// own entry here to be known to the registry by name.
void RegisterVehicleComponents(engine::ComponentRegistry& registry) {
  RegisterCar<CarController>(registry, "CarController");
  RegisterCar<MotoController>(registry, "MotoController");
  // Has everything a car has, plus the rotor: the builder that comes back is typed for
  // PlaneCarController, so its own members can be chained.
  RegisterCar<PlaneCarController>(registry, "PlaneCarController")
      .Field("rotor", &PlaneCarController::rotor)
      .Field("rotorSpeed", &PlaneCarController::rotorSpeed);
  // No camFollowSettings keys here: the helicopter offers a camPivot member instead of height,
  // distance and angle numbers.
  RegisterVehicle<HelicopterController>(registry, "HelicopterController")
      .Field("horizSpeed", &HelicopterController::horizSpeed)
      .Field("vertSpeed", &HelicopterController::vertSpeed)
      .Field("rotationSpeed", &HelicopterController::rotationSpeed)
      .Field("heliBody", &HelicopterController::heliBody)
      .Field("camPivot", &HelicopterController::camPivot);
  // The same camera keys as a car except camSpeedDistanceK, which is registered for the car family
  // only. The types are concrete here, so Property needs no "template" before it.
  RegisterVehicle<HorseController>(registry, "HorseController")
      .Field("maxSpeed", &HorseController::maxSpeed)
      .Field("maxRotationSpeed", &HorseController::maxRotationSpeed)
      .Property<float>("camHeight",
                       [](HorseController& horse, const float& v) { horse.camFollowSettings.height = v; })
      .Property<float>("camDistance",
                       [](HorseController& horse, const float& v) { horse.camFollowSettings.diastance = v; })
      .Property<float>("camAngle",
                       [](HorseController& horse, const float& v) { horse.camFollowSettings.angle = v; });
  RegisterVehicle<PlaneController>(registry, "PlaneController")
      .Field("maxSpeed", &PlaneController::maxSpeed)
      .Property<float>("camHeight",
                       [](PlaneController& plane, const float& v) { plane.camFollowSettings.height = v; })
      .Property<float>("camDistance",
                       [](PlaneController& plane, const float& v) { plane.camFollowSettings.diastance = v; })
      .Property<float>("camAngle",
                       [](PlaneController& plane, const float& v) { plane.camFollowSettings.angle = v; });
  // No keys: it is registered by name alone, so nothing in it can be set through the registry.
  registry.Register<CarCloneAssist>("CarCloneAssist");
  registry.Register<VehicleEngineSound>("VehicleEngineSound")
      .Field("source", &VehicleEngineSound::source)
      .Field("idlePitch", &VehicleEngineSound::idlePitch)
      .Field("topPitch", &VehicleEngineSound::topPitch)
      .Field("idleVolume", &VehicleEngineSound::idleVolume)
      .Field("topVolume", &VehicleEngineSound::topVolume)
      .Field("topSpeed", &VehicleEngineSound::topSpeed);
  // Each input controller registers its own panel and buttons. The keys panel, leftBtn, rightBtn,
  // leaveBtn and shootBtn recur in all four, but belong to separate components and do not clash.
  registry.Register<HeliInputController>("HeliInputController")
      .Field("panel", &HeliInputController::panel)
      .Field("upBtn", &HeliInputController::upBtn)
      .Field("downBtn", &HeliInputController::downBtn)
      .Field("forwardBtn", &HeliInputController::forwardBtn)
      .Field("backBtn", &HeliInputController::backBtn)
      .Field("leftBtn", &HeliInputController::leftBtn)
      .Field("rightBtn", &HeliInputController::rightBtn)
      .Field("leaveBtn", &HeliInputController::leaveBtn)
      .Field("shootBtn", &HeliInputController::shootBtn);
  // Engine and nose have a pair of buttons each, where the car and the horse have accelBtn and
  // brakeBtn.
  registry.Register<PlaneInputController>("PlaneInputController")
      .Field("panel", &PlaneInputController::panel)
      .Field("engineUpBtn", &PlaneInputController::engineUpBtn)
      .Field("engineDownBtn", &PlaneInputController::engineDownBtn)
      .Field("noseUpBtn", &PlaneInputController::noseUpBtn)
      .Field("noseDownBtn", &PlaneInputController::noseDownBtn)
      .Field("leftBtn", &PlaneInputController::leftBtn)
      .Field("rightBtn", &PlaneInputController::rightBtn)
      .Field("leaveBtn", &PlaneInputController::leaveBtn)
      .Field("shootBtn", &PlaneInputController::shootBtn);
  registry.Register<HorseInputController>("HorseInputController")
      .Field("panel", &HorseInputController::panel)
      .Field("accelBtn", &HorseInputController::accelBtn)
      .Field("brakeBtn", &HorseInputController::brakeBtn)
      .Field("leftBtn", &HorseInputController::leftBtn)
      .Field("rightBtn", &HorseInputController::rightBtn)
      .Field("leaveBtn", &HorseInputController::leaveBtn)
      .Field("shootBtn", &HorseInputController::shootBtn);
  registry.Register<HeliCamera>("HeliCamera");
  registry.Register<HorseCamera>("HorseCamera");
  registry.Register<CarInputController>("CarInputController")
      .Field("panel", &CarInputController::panel)
      .Field("accelBtn", &CarInputController::accelBtn)
      .Field("brakeBtn", &CarInputController::brakeBtn)
      .Field("leftBtn", &CarInputController::leftBtn)
      .Field("rightBtn", &CarInputController::rightBtn)
      .Field("leaveBtn", &CarInputController::leaveBtn)
      .Field("shootBtn", &CarInputController::shootBtn);
  registry.Register<CarCamera>("CarCamera").Field("stayFlat", &CarCamera::stayFlat);
  registry.Register<CarOrPlayerSwitcher>("CarOrPlayerSwitcher");
  // The vehicles key goes through TemplateField while spots uses the ordinary Field, so the
  // registry treats the two differently; keep that distinction when adding keys.
  registry.Register<VehiclePlacer>("VehiclePlacer")
      .TemplateField("vehicles", &VehiclePlacer::vehicles)
      .Field("spots", &VehiclePlacer::spots);
}

}  // namespace vehicles
