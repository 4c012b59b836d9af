{
  "note": "Our own default values for a first layout; not checked against any published design standard.",
  "unit-culture": 1,
  "functions": [
    {
      "name": "Local",
      "default-speed": 30
    },
    {
      "name": "Collector",
      "default-speed": 45
    },
    {
      "name": "Arterial",
      "default-speed": 55
    },
    {
      "name": "Freeway",
      "default-speed": 70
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
      "speed": 20,
      "default-radius": 160,
      "minimum-radius": 80,
      "spiral-in": 60,
      "spiral-out": 60,
      "max-superelevation": 0.08,
      "runoff-length": 60,
      "maximum-grade": 0.12
    },
    {
      "speed": 25,
      "default-radius": 260,
      "minimum-radius": 130,
      "spiral-in": 75,
      "spiral-out": 75,
      "max-superelevation": 0.08,
      "runoff-length": 75,
      "maximum-grade": 0.11
    },
    {
      "speed": 30,
      "default-radius": 400,
      "minimum-radius": 200,
      "spiral-in": 90,
      "spiral-out": 90,
      "max-superelevation": 0.08,
      "runoff-length": 90,
      "maximum-grade": 0.1
    },
    {
      "speed": 35,
      "default-radius": 600,
      "minimum-radius": 300,
      "spiral-in": 105,
      "spiral-out": 105,
      "max-superelevation": 0.08,
      "runoff-length": 105,
      "maximum-grade": 0.1
    },
    {
      "speed": 40,
      "default-radius": 840,
      "minimum-radius": 420,
      "spiral-in": 120,
      "spiral-out": 120,
      "max-superelevation": 0.08,
      "runoff-length": 120,
      "maximum-grade": 0.09
    },
    {
      "speed": 45,
      "default-radius": 1130,
      "minimum-radius": 565,
      "spiral-in": 135,
      "spiral-out": 135,
      "max-superelevation": 0.08,
      "runoff-length": 135,
      "maximum-grade": 0.08
    },
    {
      "speed": 50,
      "default-radius": 1520,
      "minimum-radius": 760,
      "spiral-in": 150,
      "spiral-out": 150,
      "max-superelevation": 0.08,
      "runoff-length": 150,
      "maximum-grade": 0.07
    },
    {
      "speed": 55,
      "default-radius": 1930,
      "minimum-radius": 965,
      "spiral-in": 165,
      "spiral-out": 165,
      "max-superelevation": 0.08,
      "runoff-length": 165,
      "maximum-grade": 0.06
    },
    {
      "speed": 60,
      "default-radius": 2410,
      "minimum-radius": 1205,
      "spiral-in": 180,
      "spiral-out": 180,
      "max-superelevation": 0.08,
      "runoff-length": 180,
      "maximum-grade": 0.06
    },
    {
      "speed": 65,
      "default-radius": 2970,
      "minimum-radius": 1485,
      "spiral-in": 195,
      "spiral-out": 195,
      "max-superelevation": 0.08,
      "runoff-length": 195,
      "maximum-grade": 0.05
    },
    {
      "speed": 70,
      "default-radius": 3640,
      "minimum-radius": 1820,
      "spiral-in": 210,
      "spiral-out": 210,
      "max-superelevation": 0.08,
      "runoff-length": 210,
      "maximum-grade": 0.05
    },
    {
      "speed": 75,
      "default-radius": 4430,
      "minimum-radius": 2215,
      "spiral-in": 225,
      "spiral-out": 225,
      "max-superelevation": 0.08,
      "runoff-length": 225,
      "maximum-grade": 0.05
    }
  ],
  "sight-distance": {
    "eye-height": 3.5,
    "object-height": 2.0,
    "passing-object-height": 3.5,
    "headlight-height": 2.0,
    "headlight-beam-angle": 1.0
  }
}
