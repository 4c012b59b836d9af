#pragma once

// Small 3-D model files written by tests: flat squares seen from above
// (+z), wound counter-clockwise, each in the colour of its material.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace oriv::test {

// Two 10 x 10 m squares 5 m up: west (x 0..10) red, east (x 10..20) green;
// its materials in a sibling "<name>.mtl".
inline bool writeObjModel(const QString& objPath)
{
    const QString mtlName = QString(objPath).section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0)
                            + QStringLiteral(".mtl");
    const QString mtlPath = objPath.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + mtlName;
    QFile mtl(mtlPath), obj(objPath);
    if (!mtl.open(QIODevice::WriteOnly) || !obj.open(QIODevice::WriteOnly))
        return false;
    mtl.write("newmtl red\nKd 1 0 0\nd 1\nnewmtl green\nKd 0 1 0\nd 1\n");
    obj.write(("mtllib " + mtlName + "\n").toUtf8());
    obj.write("v 0 0 5\nv 10 0 5\nv 10 10 5\nv 0 10 5\n"
              "v 20 0 5\nv 20 10 5\n"
              "usemtl red\nf 1 2 3\nf 1 3 4\n"
              "usemtl green\nf 2 5 6\nf 2 6 3\n");
    return true;
}

// One 10 x 10 m blue square 5 m up, z up.
inline QByteArray colladaModel()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Z_UP</up_axis></asset>
  <library_effects>
    <effect id="blue-fx"><profile_COMMON><technique sid="common"><phong>
      <diffuse><color>0 0 1 1</color></diffuse>
    </phong></technique></profile_COMMON></effect>
  </library_effects>
  <library_materials><material id="blue" name="blue"><instance_effect url="#blue-fx"/></material></library_materials>
  <library_geometries>
    <geometry id="square" name="square"><mesh>
      <source id="square-pos">
        <float_array id="square-pos-array" count="12">0 0 5 10 0 5 10 10 5 0 10 5</float_array>
        <technique_common><accessor source="#square-pos-array" count="4" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common>
      </source>
      <vertices id="square-vtx"><input semantic="POSITION" source="#square-pos"/></vertices>
      <triangles material="blue-mat" count="2">
        <input semantic="VERTEX" source="#square-vtx" offset="0"/>
        <p>0 1 2 0 2 3</p>
      </triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="scene"><node id="node" name="node">
      <instance_geometry url="#square"><bind_material><technique_common>
        <instance_material symbol="blue-mat" target="#blue"/>
      </technique_common></bind_material></instance_geometry>
    </node></visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

inline bool writeColladaModel(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(colladaModel()) > 0;
}

} // namespace oriv::test
