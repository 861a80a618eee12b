#include "vehicles/VehicleComponents.h"

#include <string>

#include "engine/templates/ComponentRegistry.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarCloneAssist.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/MotoController.h"
#include "vehicles/VehiclePlacer.h"

namespace vehicles {

namespace {

template <class T>
void RegisterCar(engine::ComponentRegistry& registry, std::string name) {
  registry.Register<T>(std::move(name))
      .Field("maxHP", &T::maxHP)
      .Field("PlayerPlacePivot", &T::PlayerPlacePivot)
      .Field("expPoints", &T::expPoints)
      .Field("hudPivot", &T::hudPivot)
      .Field("FumePivot", &T::FumePivot)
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

void RegisterVehicleComponents(engine::ComponentRegistry& registry) {
  RegisterCar<CarController>(registry, "CarController");
  RegisterCar<MotoController>(registry, "MotoController");
  registry.Register<CarCloneAssist>("CarCloneAssist");
  registry.Register<CarInputController>("CarInputController");
  registry.Register<CarCamera>("CarCamera").Field("stayFlat", &CarCamera::stayFlat);
  registry.Register<CarOrPlayerSwitcher>("CarOrPlayerSwitcher");
  registry.Register<VehiclePlacer>("VehiclePlacer")
      .TemplateField("vehicles", &VehiclePlacer::vehicles)
      .Field("spots", &VehiclePlacer::spots);
}

}  // namespace vehicles
