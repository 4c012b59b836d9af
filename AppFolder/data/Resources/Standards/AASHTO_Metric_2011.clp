{
  "note": "Our own default values for a first layout; not checked against any published design standard.",
  "unit-culture": 0,
  "functions": [
    {
      "name": "Local",
      "default-speed": 50
    },
    {
      "name": "Collector",
      "default-speed": 70
    },
    {
      "name": "Arterial",
      "default-speed": 90
    },
    {
      "name": "Freeway",
      "default-speed": 110
    }
  ],
  "default-function-by-lanes": [
    {
      "lanes": 1,
      "function": "Local"
    },
    {
      "lanes": 3,
      "function": "Collector"
    },
    {
      "lanes": 4,
      "function": "Arterial"
    },
    {
      "lanes": 6,
      "function": "Freeway"
    }
  ],
  "design-speeds": [
    {
      "speed": 30,
      "default-radius": 70,
      "minimum-radius": 35,
      "spiral-in": 20,
      "spiral-out": 20,
      "max-superelevation": 0.08,
      "runoff-length": 20,
      "maximum-grade": 0.12
    },
    {
      "speed": 40,
      "default-radius": 120,
      "minimum-radius": 60,
      "spiral-in": 25,
      "spiral-out": 25,
      "max-superelevation": 0.08,
      "runoff-length": 25,
      "maximum-grade": 0.11
    },
    {
      "speed": 50,
      "default-radius": 180,
      "minimum-radius": 90,
      "spiral-in": 30,
      "spiral-out": 30,
      "max-superelevation": 0.08,
      "runoff-length": 30,
      "maximum-grade": 0.1
    },
    {
      "speed": 60,
      "default-radius": 270,
      "minimum-radius": 135,
      "spiral-in": 35,
      "spiral-out": 35,
      "max-superelevation": 0.08,
      "runoff-length": 35,
      "maximum-grade": 0.09
    },
    {
      "speed": 70,
      "default-radius": 390,
      "minimum-radius": 195,
      "spiral-in": 40,
      "spiral-out": 40,
      "max-superelevation": 0.08,
      "runoff-length": 40,
      "maximum-grade": 0.08
    },
    {
      "speed": 80,
      "default-radius": 500,
      "minimum-radius": 250,
      "spiral-in": 45,
      "spiral-out": 45,
      "max-superelevation": 0.08,
      "runoff-length": 45,
      "maximum-grade": 0.07
    },
    {
      "speed": 90,
      "default-radius": 670,
      "minimum-radius": 335,
      "spiral-in": 50,
      "spiral-out": 50,
      "max-superelevation": 0.08,
      "runoff-length": 50,
      "maximum-grade": 0.06
    },
    {
      "speed": 100,
      "default-radius": 870,
      "minimum-radius": 435,
      "spiral-in": 55,
      "spiral-out": 55,
      "max-superelevation": 0.08,
      "runoff-length": 55,
      "maximum-grade": 0.06
    },
    {
      "speed": 110,
      "default-radius": 1120,
      "minimum-radius": 560,
      "spiral-in": 60,
      "spiral-out": 60,
      "max-superelevation": 0.08,
      "runoff-length": 60,
      "maximum-grade": 0.05
    },
    {
      "speed": 120,
      "default-radius": 1510,
      "minimum-radius": 755,
      "spiral-in": 65,
      "spiral-out": 65,
      "max-superelevation": 0.08,
      "runoff-length": 65,
      "maximum-grade": 0.05
    }
  ],
  "sight-distance": {
    "eye-height": 1.08,
    "object-height": 0.6,
    "passing-object-height": 1.08,
    "headlight-height": 0.6,
    "headlight-beam-angle": 1.0
  }
}
