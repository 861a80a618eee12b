#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vehicles {

// Makes the vehicle components available to scene and template files under their class names:
// "CarController" and "MotoController" (beside a "NetView" with "ownership": "Boarding", a
// "Rigidbody", a "BoxCollider", a "WheelVehicle", a "SmoothMove" and a "CarCloneAssist"; fields
// maxHP, PlayerPlacePivot, expPoints, hudPivot, FumePivot, FrontWheelPivots, BackWheelPivots,
// wheelRadius, wheelWidth and the camera's camHeight, camDistance, camAngle, camSpeedDistanceK),
// "HelicopterController" (the vehicle fields and horizSpeed, vertSpeed, rotationSpeed, heliBody,
// camPivot; beside a Rigidbody without gravity), "HorseController" (the vehicle fields and maxSpeed,
// maxRotationSpeed, camHeight, camDistance, camAngle; beside a CharacterController and with an
// Animator among its children), "PlaneController" (the vehicle fields and maxSpeed, camHeight,
// camDistance, camAngle), "CarCloneAssist", the controls "CarInputController", "HeliInputController",
// "PlaneInputController", "HorseInputController" (each with its touch panel and buttons), the cameras
// "CarCamera" (stayFlat), "HeliCamera", "HorseCamera", "CarOrPlayerSwitcher" and "VehiclePlacer" (vehicles:
// template names, spots: their transforms).
void RegisterVehicleComponents(engine::ComponentRegistry& registry);

}  // namespace vehicles
