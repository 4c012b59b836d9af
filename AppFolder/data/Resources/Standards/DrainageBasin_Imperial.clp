{
  "note": "Our own typical values for a first layout of storage features and site hydrology; not checked against any published design standard. Each slot holds its value with its unit.",
  "unit-culture": 1,
  "DrainageBasin": [
    {
      "slot": 1,
      "value": 1.0,
      "unit": "ft"
    },
    {
      "slot": 2,
      "value": 5.0,
      "unit": "ft"
    },
    {
      "slot": 3,
      "value": 10.0,
      "unit": "ft"
    },
    {
      "slot": 4,
      "value": 3.0,
      "unit": "ft"
    },
    {
      "slot": 5,
      "value": 0.02,
      "unit": ""
    },
    {
      "slot": 6,
      "value": 0.02,
      "unit": ""
    },
    {
      "slot": 7,
      "value": 3.0,
      "unit": ""
    },
    {
      "slot": 8,
      "value": 1.0,
      "unit": ""
    },
    {
      "slot": 9,
      "value": 3.0,
      "unit": ""
    },
    {
      "slot": 10,
      "value": 1.0,
      "unit": ""
    },
    {
      "slot": 11,
      "value": 3.0,
      "unit": ""
    },
    {
      "slot": 12,
      "value": 1.0,
      "unit": ""
    },
    {
      "slot": 13,
      "value": "Material/Water/Water Shader",
      "unit": ""
    },
    {
      "slot": 14,
      "value": "Material/Land Cover/Gravel - Small Grey",
      "unit": ""
    },
    {
      "slot": 15,
      "value": "Material/Land Cover/Manicured Grass",
      "unit": ""
    },
    {
      "slot": 16,
      "value": "Material/Land Cover/Manicured Grass",
      "unit": ""
    }
  ]
}
